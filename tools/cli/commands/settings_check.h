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

// The findings in line order; none for a file that reads as it is written.
// Failure(File) when the file cannot be read.
std::vector<Finding> CheckSettingsFile(const std::string& path, const CommandRanges& ranges);

}  // namespace cli
