/*
 * Rounds a moment up to the next step counted from the phase; one exactly on a step gets the
 * following step.
 */
#include "speech/driver_tick.h"

namespace host::speech {

DriverTick::Clock::time_point DriverTick::NextAfter(Clock::time_point at) const {
    const Clock::duration step = std::chrono::duration_cast<Clock::duration>(kStep);
    const Clock::duration since = at.time_since_epoch() - phase_;
    Clock::duration into = since % step;
    // The remainder is negative for a moment before the phase.
    if (into < Clock::duration::zero()) into += step;
    return at - into + step;
}

}  // namespace host::speech
