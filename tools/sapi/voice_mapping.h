// SAPI's rate, volume and pitch onto the synthesizer's ranges, and the
// state a fragment speaks in. SAPI gives a rate of -10 to 10 (0 normal), a
// volume of 0 to 100 (100 full) and a pitch of -10 to 10 around the voice's
// own; the application's base values (the site's) and a fragment's
// adjustments (its XML) add up, rate and pitch by sum, volume by product.
#pragma once

#include <cstdint>

#include "driver/synthesizer.h"

namespace sapi {

// Rate -10 to 10 linearly onto the device's speeds, 0 at `normal` (the
// device's default speed), -10 at the slowest and 10 at the fastest; each
// half of the scale has its own step, so that both ends are reached.
// Values outside -10 to 10 count as the nearest end.
int32_t DeviceSpeed(long rate, int32_t normal, const host::Range& speeds);

// Volume 0 to 100 linearly onto the device's range, 100 at its top.
int32_t DeviceVolume(unsigned long volume, const host::Range& volumes);

// Pitch -10 to 10 as steps of the device's pitch around the voice's own,
// held within the device's range.
int32_t DevicePitch(long adjustment, int32_t voicePitch, const host::Range& pitches);

// The application's base rate and a fragment's adjustment: their sum, held
// within -10 to 10.
long CombinedRate(long baseRate, long fragmentRate);
// The base volume (0 to 100) scaled by a fragment's (0 to 100).
unsigned long CombinedVolume(unsigned baseVolume, unsigned long fragmentVolume);

}  // namespace sapi
