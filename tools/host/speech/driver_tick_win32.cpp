#include "speech/driver_tick.h"

#include <windows.h>

namespace host::speech {

// GetTickCount moves with the system's timer interrupt, at no fixed place on
// the steady clock: the moment it moves is watched for once, about a step.
DriverTick::DriverTick() {
    const DWORD start = GetTickCount();
    Clock::time_point moved = Clock::now();
    const Clock::time_point giveUp = moved + std::chrono::milliseconds(50);
    while (GetTickCount() == start && moved < giveUp) moved = Clock::now();
    const Clock::duration step = std::chrono::duration_cast<Clock::duration>(kStep);
    phase_ = moved.time_since_epoch() % step;
}

}  // namespace host::speech
