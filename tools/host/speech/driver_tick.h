// The driver's clock, against which the engine places its position queries:
// the driver reads a query's answer until its tick count moves on, so a query
// whose answer arrives just before a tick is read at once, and one whose
// answer arrives just after waits a whole query more. The tick moves in steps
// of 15.625 ms: of CLOCK_MONOTONIC on Linux (the steady clock's own), of
// GetTickCount on Windows.
#pragma once

#include <chrono>

namespace host::speech {

class DriverTick {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kStep{15625};

    DriverTick();
    // The first moment after `at` at which the driver's tick moves.
    Clock::time_point NextAfter(Clock::time_point at) const;

private:
    // Where a step begins, on the steady clock.
    Clock::duration phase_{};
};

}  // namespace host::speech
