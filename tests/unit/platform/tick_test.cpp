// The POSIX tick count: steps of 15.625 ms as Windows' default timer gives,
// wrapping at 32 bits, and the moment a read's wait must end.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/posix/tick.h"

namespace {

using platform::posix::TickAt;
using platform::posix::WhenTickPasses;

constexpr uint64_t kStep = 15625;  // microseconds
// The first step whose millisecond count no longer fits in 32 bits.
constexpr uint64_t kWrapStep = 274877907;

TEST(Tick, MovesInWholeSteps) {
    struct TickCase {
        uint64_t microseconds;
        uint32_t tick;
    };
    const TickCase cases[] = {
        {0, 0},
        {kStep - 1, 0},
        {kStep, 15},
        {2 * kStep, 31},
        {3 * kStep, 46},
        {64 * kStep, 1000},
        {kWrapStep * kStep - 1, 4294967281u},
        {kWrapStep * kStep, 0},
        {(kWrapStep + 1) * kStep, 16},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.microseconds);
        EXPECT_EQ(TickAt(c.microseconds), c.tick);
    }
}

// The wait ends at the first moment the tick has moved on by more than the
// limit: not earlier, which would end the read too soon, and not later.
TEST(Tick, WaitEndsWhenTheLimitIsPassed) {
    struct WaitCase {
        const char* name;
        uint64_t now;
        uint64_t start;  // when the read began
        uint32_t timeLimit;
    };
    const WaitCase cases[] = {
        {"limit 0, at a step", 100 * kStep, 100 * kStep, 0},
        {"limit 0, within a step", 100 * kStep + 7000, 100 * kStep + 3000, 0},
        {"a second", 1000 * kStep + 123, 1000 * kStep, 1000},
        {"part of it gone", 1000 * kStep + 40 * kStep, 1000 * kStep, 1000},
        {"already passed", 2000 * kStep, 1000 * kStep, 100},
        {"across the wrap", (kWrapStep - 2) * kStep + 5, (kWrapStep - 3) * kStep, 1000},
        {"limit 0 at the wrap", (kWrapStep - 1) * kStep + 1, (kWrapStep - 1) * kStep, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t startTick = TickAt(c.start);
        const uint64_t end = WhenTickPasses(c.now, startTick, c.timeLimit);
        EXPECT_GE(end, c.now);
        EXPECT_GT(static_cast<uint32_t>(TickAt(end) - startTick), c.timeLimit);
        if (end > c.now) {
            EXPECT_LE(static_cast<uint32_t>(TickAt(end - 1) - startTick), c.timeLimit);
        }
    }
}

}  // namespace
