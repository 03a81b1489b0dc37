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

TEST(SpeechPace, LearnsHowFastTheDeviceSpeaksFromReachesKnownWellAndGrowsSure) {
    SpeechPace pace;
    pace.Start(0, kStart);
    // A device a quarter slower than usual, its marks 2 usual seconds apart
    // seen within 10 ms.
    Clock::time_point at = kStart;
    Clock::duration early{};
    for (int mark = 1; mark <= 8; ++mark) {
        at = kStart + milliseconds(2500 * mark);
        pace.Reached(2.0 * mark, at - milliseconds(10), at);
        if (mark == 2) early = pace.Uncertainty(6.0);
    }
    EXPECT_NEAR(MsAfterStart(pace.ExpectedAt(18.0)), 22500, 20);
    EXPECT_LT(pace.Uncertainty(18.0), early / 2) << "right each time, so surer of the next";
    // A reach known only roughly, where the expectation fits, moves nothing.
    pace.Reached(18.0, at, at + milliseconds(5000));
    EXPECT_NEAR(MsAfterStart(pace.ExpectedAt(20.0)), 25000, 20);
}

// What follows a start waits for the device to begin; a reach known to a
// tick teaches how long that is, and how fast it speaks is left alone.
TEST(SpeechPace, LearnsHowSoonTheDeviceBeginsApartFromHowFastItSpeaks) {
    SpeechPace pace;
    pace.Start(0, kStart);
    pace.Reached(2.0, kStart + milliseconds(2195), kStart + milliseconds(2205));
    pace.Start(10.0, kStart + milliseconds(10000));
    pace.Reached(12.0, kStart + milliseconds(12095), kStart + milliseconds(12105));
    const Clock::time_point start = kStart + milliseconds(20000);
    pace.Start(20.0, start);
    // 200 ms, then 100: each counts half against what was learnt before.
    EXPECT_NEAR(std::chrono::duration_cast<milliseconds>(pace.ExpectedAt(22.0) - start).count(), 2100, 5)
        << "the speed as usual";
}

TEST(SpeechPace, AMissWidensWhereItLooks) {
    SpeechPace pace;
    pace.Start(0, kStart);
    pace.Reached(2.0, kStart + milliseconds(1990), kStart + milliseconds(2000));
    const Clock::duration before = pace.Uncertainty(4.0);
    pace.Reached(4.0, kStart + milliseconds(4590), kStart + milliseconds(4600));
    EXPECT_GT(pace.Uncertainty(6.0), before);
}

}  // namespace
}  // namespace host::speech
