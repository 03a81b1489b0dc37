// Auditory icons as Emacspeak ships them: RIFF WAVE files of 16-bit PCM,
// read into mono samples at the rate the sound output is opened with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace emacspeak {

// The file's samples, channels averaged and taken to `rate` by the nearest
// sample; nothing for a file that is not 16-bit PCM WAVE.
std::optional<std::vector<int16_t>> ReadWav(std::string_view bytes, uint32_t rate);

// A sine of `hertz` for `milliseconds` at `rate`, its ends faded so that it
// does not click.
std::vector<int16_t> Tone(uint32_t hertz, uint32_t milliseconds, uint32_t rate);

}  // namespace emacspeak
