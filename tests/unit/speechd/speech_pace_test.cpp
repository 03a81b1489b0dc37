#include "speech_pace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace speechd {
namespace {

using Clock = SpeechPace::Clock;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

long long MillisecondsAfterStart(Clock::time_point at) {
    return std::chrono::duration_cast<milliseconds>(at - kStart).count();
}

// Speed 5 is 16 characters a second until the device says otherwise.
TEST(SpeechPace, StartsFromTheSpeedsUsualPace) {
    SpeechPace pace;
    pace.StartMessage(5, kStart);
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(16)), 1000);
    pace.StartMessage(9, kStart);
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(24)), 1000);
}

TEST(SpeechPace, LearnsFromWhatWasAndWasNotReachedAndKeepsItForTheNextMessage) {
    SpeechPace pace;
    pace.StartMessage(5, kStart);
    // Slower: 16 characters not yet spoken after 1.5 s.
    pace.NotReached(16, kStart + milliseconds(1500));
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(16)), 1500);
    // An earlier "not yet" tells nothing new.
    pace.NotReached(16, kStart + milliseconds(1200));
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(16)), 1500);
    // Faster than that after all: 16 spoken by 1.25 s.
    pace.Reached(16, kStart + milliseconds(1250));
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(16)), 1250);

    const Clock::time_point next = kStart + std::chrono::seconds(10);
    pace.StartMessage(5, next);
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(pace.ExpectedAt(32) - next).count(), 2500);
}

TEST(SpeechPace, NothingSpokenTeachesNothing) {
    SpeechPace pace;
    pace.StartMessage(5, kStart);
    pace.Reached(0, kStart + milliseconds(500));
    pace.NotReached(0, kStart + milliseconds(500));
    EXPECT_EQ(MillisecondsAfterStart(pace.ExpectedAt(16)), 1000);
}

}  // namespace
}  // namespace speechd
