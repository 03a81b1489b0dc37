// The commands a host puts in front of its text: the voice, then speed,
// pitch and volume, then the language, each built by the driver itself.
#pragma once

#include <optional>
#include <string>

#include "driver/driver_library.h"

namespace cli {

struct VoiceChoice {
    std::optional<std::string> voice;
    std::optional<std::string> language;
    std::optional<long long> speed;
    std::optional<long long> pitch;
    std::optional<long long> volume;
};

// What is not chosen is what is in force: the chosen voice's own speed,
// pitch and volume, else the driver's values from its settings file; a
// default voice or language that the synthesizer lacks is left out.
// Failure(UnknownName) for a chosen voice or language that it lacks, with
// the names it has; Failure(BadNumber) for a number outside its range.
// Needs an open driver: the ranges, voices and languages come with Open.
std::string SettingsCommands(const host::DriverLibrary& driver, const VoiceChoice& choice);

// "a, b, c": for messages.
std::string JoinedNames(const std::vector<std::string>& names);

}  // namespace cli
