// Where the emulator's audio goes: 16-bit mono samples on one timeline whose
// sample 0 is the emulator's start, so that a sample's time is the
// transcript's time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace emulator {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Samples from position `at` on; positions only grow, and what lies
    // between two calls is silence.
    virtual void Play(int64_t at, const int16_t* samples, size_t count) = 0;
    // A stop: what has been played and not yet heard is dropped.
    virtual void Cut() = 0;
};

}  // namespace emulator
