#include "speech/driver_tick.h"

namespace host::speech {

// The steady clock is CLOCK_MONOTONIC, whose steps the driver counts from 0.
DriverTick::DriverTick() = default;

}  // namespace host::speech
