// talvern check-settings: reads a settings file as the driver will and
// reports, by line, what will not do what its author meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The ranges within which the driver builds speed, pitch and volume commands.
struct CommandRanges {
    int32_t minSpeed, maxSpeed;
    int32_t minPitch, maxPitch;
    int32_t minVolume, maxVolume;
};

struct Finding {
    size_t line;  // counted from 1, as an editor counts
    std::string message;
};

// How many findings of one kind are kept: past it they are only counted, so
// that a file of any size is checked in the memory of one copy of it.
constexpr size_t kFindingsShownPerKind = 100;

struct SettingsFindings {
    std::vector<Finding> shown;          // in line order
    std::vector<std::string> notShown;   // "and 12 more unknown keys", one a kind past its limit
    bool Empty() const { return shown.empty(); }
};

// What the driver will read otherwise than written; nothing for a file that
// reads as it is written. Failure(File) when the file cannot be read.
SettingsFindings CheckSettingsFile(const std::string& path, const CommandRanges& ranges,
                                   size_t shownPerKind = kFindingsShownPerKind);

}  // namespace cli
