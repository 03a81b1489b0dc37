#pragma once

#include <cstdint>

// One of the synthesizer's own voices.
struct BuiltInVoice {
    char name[30];
    char command[82];  // selects the voice on the synthesizer
    int32_t speed;
    int32_t volume;
    int16_t pitch;
};

// The six voices, then a row whose name is empty. The first row also gives
// the driver's default voice.
extern const BuiltInVoice builtInVoices[7];
