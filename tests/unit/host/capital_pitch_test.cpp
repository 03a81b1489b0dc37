#include "speech/capital_pitch.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct CapitalCase {
    uint16_t inForce;
    uint16_t increment;
    PitchRange range;
    uint16_t during;
};

TEST(CapitalPitch, IsTheRaisedPitchHeldAsTheDriverHoldsItAndThePitchInForceAfter) {
    const CapitalCase cases[] = {
        {8, 3, {0, 17}, 11},
        {8, 50, {0, 17}, 17},        // the driver's default increment passes the range
        {8, 0, {0, 17}, 8},
        {2, 1, {5, 17}, 5},          // a pitch in force below the range
        {65535, 65535, {0, 17}, 17}, // no 16-bit wrap
        {3, 4, {10, 5}, 10},         // a range the wrong way round: the minimum is tested first
        {6, 2, {10, 5}, 10},
        {12, 4, {10, 5}, 5},
    };
    for (const CapitalCase& row : cases) {
        const CapitalPitch pitch = CapitalLetterPitch(row.inForce, row.increment, row.range);
        EXPECT_EQ(pitch.during, row.during) << row.inForce << " + " << row.increment;
        EXPECT_EQ(pitch.after, row.inForce);
    }
}

}  // namespace
}  // namespace host
