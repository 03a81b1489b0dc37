// The tick count and sleep of the Linux backend, on the monotonic clock.
#include <time.h>

#include "platform/platform.h"
#include "platform/posix/tick.h"

namespace platform {

namespace posix {

// Windows' tick count moves in steps of the default timer resolution, 15.625
// ms, and the driver's index query reads "until the tick moves on". Stepping
// the same way makes that read last on Linux what it lasts on Windows: from
// almost nothing up to one step, depending on where the tick stands.
constexpr uint64_t kStepMicroseconds = 15625;

uint64_t MonotonicMicroseconds() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

namespace {
// Milliseconds at the start of a step, not wrapped.
uint64_t StepMilliseconds(uint64_t step) noexcept { return step * kStepMicroseconds / 1000u; }
}  // namespace

uint32_t TickAt(uint64_t microseconds) noexcept {
    return static_cast<uint32_t>(StepMilliseconds(microseconds / kStepMicroseconds));  // wraps as a 32-bit count does
}

uint64_t WhenTickPasses(uint64_t now, uint32_t startTick, uint32_t timeLimit) noexcept {
    const uint32_t elapsed = TickAt(now) - startTick;
    if (elapsed > timeLimit) return now;
    // The tick must still rise by this many milliseconds; it reaches a value
    // at the start of the first step whose milliseconds are that far on.
    const uint64_t target = StepMilliseconds(now / kStepMicroseconds) + (uint64_t{timeLimit} - elapsed) + 1;
    const uint64_t step = (target * 1000u + kStepMicroseconds - 1) / kStepMicroseconds;
    return step * kStepMicroseconds;
}

}  // namespace posix

uint32_t TickCount() noexcept { return posix::TickAt(posix::MonotonicMicroseconds()); }

void SleepMilliseconds(uint32_t milliseconds) noexcept {
    timespec delay{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

}  // namespace platform
