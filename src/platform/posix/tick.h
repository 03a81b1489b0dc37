// The Linux backend's tick count and the times at which it moves, for the serial
// backend's waits.
#pragma once

#include <cstdint>

namespace platform::posix {

// Monotonic time in microseconds: the clock under the tick count.
uint64_t MonotonicMicroseconds() noexcept;
// The tick count at a monotonic time, in steps of 15.625 ms, wrapping at 32 bits.
uint32_t TickAt(uint64_t microseconds) noexcept;
// The first monotonic time, not before now, at which the tick count minus
// startTick (unsigned, 32 bits) is greater than timeLimit.
uint64_t WhenTickPasses(uint64_t now, uint32_t startTick, uint32_t timeLimit) noexcept;

}  // namespace platform::posix
