// The pitch a capital letter is spoken at: the pitch in force raised by the
// driver's GetUpperCasePitchIncrement, held within the driver's pitch range;
// right after the letter the pitch in force again. Hosts that spell or
// speak characters put PitchCommand(during) before the letter and
// PitchCommand(after) behind it.
#pragma once

#include <cstdint>

namespace host {

struct PitchRange {
    uint16_t min = 0;
    uint16_t max = 0;
};

struct CapitalPitch {
    uint16_t during;
    uint16_t after;
};

// From the driver's values: GetPitch (or the pitch the host set),
// GetUpperCasePitchIncrement and GetMinPitch to GetMaxPitch. Held as the
// driver's PitchCommand holds a pitch (the minimum is tested first), so the
// letter gets the level the device would be given anyway.
constexpr CapitalPitch CapitalLetterPitch(uint16_t pitchInForce, uint16_t increment, PitchRange range) {
    const uint32_t raised = uint32_t{pitchInForce} + increment;
    const uint32_t held = raised < range.min ? range.min : raised > range.max ? range.max : raised;
    return {static_cast<uint16_t>(held), pitchInForce};
}

}  // namespace host
