// How the device's settings sound through espeak-ng: each voice number an
// espeak-ng variant, each language code an espeak-ng language and the code
// page its text comes in, and the speed, pitch and volume steps as words a
// minute, espeak-ng pitch (0 to 100) and amplitude (espeak-ng's 100 is its
// normal loudness).
#pragma once

#include <cstdint>
#include <string>

namespace emulator {

struct EspeakVoice {
    std::string name;  // language and variant, as espeak-ng takes it: "de+f1"
    int wordsPerMinute;
    int pitch;
    int amplitude;
};

// What the device's settings choose.
struct DeviceVoice {
    int voice = 1;
    int32_t language = 1;
    int speed = 5;
    char pitch = '8';
    char volume = '9';
};

EspeakVoice MapVoice(const DeviceVoice& device);

// The code page of the device's text in this language (437 unless the
// language names another).
int CodePageOf(int32_t language);

}  // namespace emulator
