// Auditory icons and tones: sounds the device cannot make, played on the
// machine's sound output where there is one.
#pragma once

#include <cstdint>
#include <string>

namespace emacspeak {

class Sounds {
public:
    virtual ~Sounds() = default;
    // A WAV file, at once.
    virtual void PlayFile(const std::string& path) = 0;
    // A sine tone of `hertz` for `milliseconds`, at once.
    virtual void PlayTone(uint32_t hertz, uint32_t milliseconds) = 0;
    // Ends what is playing.
    virtual void Cut() = 0;
};

}  // namespace emacspeak
