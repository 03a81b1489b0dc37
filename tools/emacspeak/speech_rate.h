// Emacspeak's speech rate onto the device's speeds. Its generic settings
// give rates 50 + 8 × level for its ten levels and 75 by default: 75 to 82
// is the device's default speed, and each step of 8 either way one speed
// more or less, held within the device's range. So with speeds 1 to 9 and
// 5 by default the ten levels give 1 2 3 4 5 6 7 8 9 9.
#pragma once

#include <cstdint>

#include "driver/synthesizer.h"

namespace emacspeak {

constexpr int kDefaultRate = 75;
constexpr int kRateStep = 8;

int32_t DeviceSpeedForRate(double rate, int32_t defaultSpeed, host::Range speeds);

}  // namespace emacspeak
