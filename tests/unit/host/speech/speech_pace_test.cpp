/*
 * Checks the estimate of when the device will reach a point in its speech. Points are given in
 * seconds at the usual pace, and each reach as the earliest and latest time it can have happened.
 * From these the pace learns its rate and how far to trust it.
 */
#include "speech/speech_pace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace host::speech {
namespace {

using Clock = SpeechPace::Clock;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

long long MsAfterStart(Clock::time_point at) { return std::chrono::duration_cast<milliseconds>(at - kStart).count(); }

TEST(SpeechPace, StartsFromTheSpeedsUsualPace) {
    EXPECT_DOUBLE_EQ(SpeechPace::UsualSeconds(16, 5), 1.0);
    EXPECT_DOUBLE_EQ(SpeechPace::UsualSeconds(24, 9), 1.0);
    EXPECT_DOUBLE_EQ(SpeechPace::UsualSeconds(24, 40), 1.0) << "speeds held within 1 to 9";
    SpeechPace pace;
    pace.Start(0, kStart);
    EXPECT_EQ(MsAfterStart(pace.ExpectedAt(1.0)), 1000);
}

TEST(SpeechPace, LearnsHowFastTheDeviceSpeaksFromReachesKnownToATickAndGrowsSure) {
    SpeechPace pace;
    pace.Start(0, kStart);
    // A device a quarter slower than usual, its marks seen within 10 ms.
    Clock::time_point at = kStart;
    for (int second = 1; second <= 8; ++second) {
        // Each usual second takes 1250 ms here, so point 9 is due at 9 * 1250 = 11250 ms.
        at = kStart + milliseconds(1250 * second);
        pace.Reached(second, at - milliseconds(10), at);
    }
    EXPECT_NEAR(MsAfterStart(pace.ExpectedAt(9.0)), 11250, 20);
    EXPECT_LT(pace.Uncertainty(9.0), milliseconds(60)) << "right each time, so sure of the next";
    // A reach known only roughly moves the point but teaches nothing.
    pace.Reached(10.0, at, at + milliseconds(5000));
    EXPECT_NEAR(MsAfterStart(pace.ExpectedAt(11.0)), 13750, 20);
}

TEST(SpeechPace, AMissWidensWhereItLooks) {
    SpeechPace pace;
    pace.Start(0, kStart);
    pace.Reached(1.0, kStart + milliseconds(990), kStart + milliseconds(1000));
    const Clock::duration before = pace.Uncertainty(2.0);
    // Due near 2000 ms but reached at 2600, some 600 ms late.
    pace.Reached(2.0, kStart + milliseconds(2590), kStart + milliseconds(2600));
    EXPECT_GT(pace.Uncertainty(3.0), before);
}

}  // namespace
}  // namespace host::speech
