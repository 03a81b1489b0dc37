#include "voice_mapping.h"

#include <algorithm>
#include <cmath>

namespace sapi {

namespace {

constexpr long kRateSteps = 10;
constexpr unsigned long kFullVolume = 100;

int32_t Rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

int32_t DeviceSpeed(long rate, int32_t normal, const host::Range& speeds) {
    const long held = std::clamp(rate, -kRateSteps, kRateSteps);
    normal = std::clamp(normal, speeds.min, speeds.max);
    const int32_t end = held < 0 ? speeds.min : speeds.max;
    return normal + Rounded(static_cast<double>(end - normal) * static_cast<double>(std::labs(held)) / kRateSteps);
}

int32_t DeviceVolume(unsigned long volume, const host::Range& volumes) {
    const unsigned long held = std::min(volume, kFullVolume);
    return volumes.min + Rounded(static_cast<double>(volumes.max - volumes.min) * static_cast<double>(held) /
                                 static_cast<double>(kFullVolume));
}

int32_t DevicePitch(long adjustment, int32_t voicePitch, const host::Range& pitches) {
    const long held = std::clamp(adjustment, -kRateSteps, kRateSteps);
    return std::clamp(static_cast<int32_t>(voicePitch + held), pitches.min, pitches.max);
}

long CombinedRate(long baseRate, long fragmentRate) {
    return std::clamp(baseRate + fragmentRate, -kRateSteps, kRateSteps);
}

unsigned long CombinedVolume(unsigned baseVolume, unsigned long fragmentVolume) {
    return std::min<unsigned long>(baseVolume, kFullVolume) * std::min(fragmentVolume, kFullVolume) / kFullVolume;
}

}  // namespace sapi
