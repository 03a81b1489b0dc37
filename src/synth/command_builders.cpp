// The inline commands that the host puts into its text.
#include <cstdio>

#include "driver/talvern_tts.h"
#include "synth/device_strings.h"

namespace {
// The lower bound wins and is tested first; comparisons are unsigned, so a
// negative argument counts as very large.
template <typename T>
T Hold(T value, T minimum, T maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

// The character for a held level. The ranges keep it within the table; a
// range set beyond it still picks a character of the table.
char LevelDigit(uint32_t level) {
    constexpr uint32_t kLast = sizeof device::kLevelDigits - 2;
    return device::kLevelDigits[level > kLast ? kLast : level];
}
}  // namespace

const char* TalvernTTS::IndexCommand(uint32_t indexNumber) noexcept {
    std::snprintf(commandBuffer, sizeof commandBuffer, device::kIndexMarkFormat,
                  static_cast<unsigned>(static_cast<uint16_t>(indexNumber)));
    return commandBuffer;
}

const char* TalvernTTS::SpeedCommand(uint32_t speedValue) noexcept {
    std::snprintf(commandBuffer, sizeof commandBuffer, device::kSpeedFormat,
                  static_cast<unsigned>(Hold(speedValue, minSpeed, maxSpeed)));
    return commandBuffer;
}

const char* TalvernTTS::PitchCommand(uint32_t pitchValue) noexcept {
    uint16_t held = Hold(static_cast<uint16_t>(pitchValue), minPitch, maxPitch);
    std::snprintf(commandBuffer, sizeof commandBuffer, device::kPitchFormat, LevelDigit(held));
    return commandBuffer;
}

const char* TalvernTTS::VolumeCommand(uint32_t volumeValue) noexcept {
    std::snprintf(commandBuffer, sizeof commandBuffer, device::kVolumeFormat,
                  LevelDigit(Hold(volumeValue, minVolume, maxVolume)));
    return commandBuffer;
}

const char* TalvernTTS::FlushCommand() noexcept { return SetCommand(device::kFlush); }
