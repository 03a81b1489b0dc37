// The emulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "synthesizer.h"

namespace emulator {

// Where speech goes: nowhere (timed by the silent clock), the sound output,
// or a WAV file.
struct AudioChoice {
    enum class Mode { None, Auto, Wav };
    Mode mode = Mode::None;
    std::string wavPath;

    // "none", "auto" or "wav:FILE"; nothing for anything else.
    static std::optional<AudioChoice> Parse(const std::string& text);
};

struct Options {
    std::string link;
    std::string transcript;  // empty: standard output
    bool json = false;
    std::optional<uint16_t> controlPort;
    int lineBaud = 0;  // 0: the driver's bytes reach the device as they are written
    long answerBaud = 0;  // 0: the device understands the line at any speed
    AudioChoice audio;
    DeviceSettings device;
};

// The options, or nothing with `exitCode` set when the program should end at
// once (after --help, or a bad option, which CLI11 has reported).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace emulator
