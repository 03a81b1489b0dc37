#include <time.h>

#include "platform/platform.h"

namespace platform {

// Windows' tick count moves in steps of the default timer resolution, 15.625
// ms, and the driver's index query reads "until the tick moves on". Stepping
// the same way makes that read last on Linux what it lasts on Windows: from
// almost nothing up to one step, depending on where the tick stands.
uint32_t TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t microseconds = static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
    constexpr uint64_t kStepMicroseconds = 15625;
    const uint64_t steps = microseconds / kStepMicroseconds;
    return static_cast<uint32_t>(steps * kStepMicroseconds / 1000u);  // wraps as a 32-bit count does
}

void SleepMilliseconds(uint32_t milliseconds) {
    timespec delay{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

}  // namespace platform
