#include "speech_rate.h"

#include <algorithm>
#include <cmath>

namespace emacspeak {

int32_t DeviceSpeedForRate(double rate, int32_t defaultSpeed, host::Range speeds) {
    // Rates far out of range must not overflow on their way to the clamp.
    const double steps = std::floor((std::clamp(rate, -1e6, 1e6) - kDefaultRate) / kRateStep);
    const double speed = std::clamp(defaultSpeed + steps, static_cast<double>(speeds.min), static_cast<double>(speeds.max));
    return static_cast<int32_t>(speed);
}

}  // namespace emacspeak
