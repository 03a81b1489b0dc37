#pragma once

#include <cstdint>

// One entry of the driver's 50-slot voice table.
struct VoiceSlot {
    int32_t inUse;  // non-zero: the slot holds a voice
    char synthName[128];
    char name[256];
    char command[128];  // selects the voice on the synthesizer
    int32_t speed;
    int32_t volume;
    int16_t pitch;
};
