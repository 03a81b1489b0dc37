#include "speaking_clock.h"

#include <gtest/gtest.h>

namespace emulator {
namespace {

using Kind = SpeakingClock::Happening::Kind;

// At the default speed 5 a character takes 1/16 s in real time.
constexpr double kCharacter = 1.0 / 16;

TEST(SpeakingClock, IndexMarkWaitsForTheSpeechBeforeIt) {
    SpeakingClock clock(1);
    clock.Advance(10);
    clock.QueueText("0123456789abcdef");  // one second
    clock.QueueIndexMark();
    clock.QueueText("ghij");

    EXPECT_TRUE(clock.Advance(10.99).empty());
    EXPECT_EQ(clock.Pending(), 1);
    EXPECT_EQ(clock.Spoken().size(), 15u);
    EXPECT_NEAR(*clock.NextDue(), 11.0, 1e-9);

    auto happened = clock.Advance(11.0);
    ASSERT_EQ(happened.size(), 2u);
    EXPECT_EQ(happened[0].kind, Kind::TextSpoken);
    EXPECT_EQ(happened[0].text, "0123456789abcdef");
    EXPECT_EQ(happened[1].kind, Kind::IndexReached);
    EXPECT_EQ(clock.Pending(), 0);
    EXPECT_FALSE(clock.Idle());

    clock.Advance(11.0 + 4 * kCharacter);
    EXPECT_TRUE(clock.Idle());
    EXPECT_EQ(clock.Spoken(), "0123456789abcdefghij");
    EXPECT_FALSE(clock.NextDue());
}

TEST(SpeakingClock, SpeedAndRateSetTheTime) {
    struct Case {
        double rate;
        int speed;
        double secondsForEightCharacters;
    };
    const Case cases[] = {{1, 5, 0.5}, {1, 1, 1.0}, {1, 9, 8.0 / 24}, {0.1, 5, 0.05}, {0, 5, 0}};
    for (const Case& c : cases) {
        SpeakingClock clock(c.rate);
        clock.Advance(0);
        clock.QueueSpeed(c.speed);
        clock.QueueText("abcdefgh");
        clock.QueueIndexMark();
        clock.Advance(0);
        EXPECT_NEAR(clock.NextDue().value_or(0), c.secondsForEightCharacters, 1e-9) << c.rate << " " << c.speed;
        clock.Advance(c.secondsForEightCharacters);
        EXPECT_EQ(clock.Pending(), 0) << c.rate << " " << c.speed;
    }
}

TEST(SpeakingClock, SilenceIsNotSavedForLaterSpeech) {
    SpeakingClock clock(1);
    clock.Advance(0);
    clock.Advance(5);
    clock.QueueText("ab");
    clock.QueueIndexMark();
    clock.Advance(5 + kCharacter);
    EXPECT_EQ(clock.Pending(), 1);
}

TEST(SpeakingClock, StopDropsEverythingAtOnce) {
    SpeakingClock clock(1);
    clock.Advance(0);
    clock.QueueText("abcd");
    clock.QueueIndexMark();
    clock.QueueText("efgh");
    clock.QueueIndexMark();
    clock.Advance(2 * kCharacter);

    SpeakingClock::Dropped dropped = clock.Stop();
    EXPECT_EQ(dropped.spokenPart, "ab");
    EXPECT_EQ(dropped.marks, 2);
    EXPECT_EQ(dropped.unspokenCharacters, 6u);
    EXPECT_TRUE(clock.Idle());
    EXPECT_EQ(clock.Pending(), 0);

    clock.QueueText("next");
    clock.Advance(1);
    EXPECT_EQ(clock.Spoken(), "ab next");
}

TEST(SpeakingClock, SpeaksWordsNotWhiteSpace) {
    struct Case {
        std::vector<std::string> pieces;  // "|" stands for a clause boundary
        std::string spoken;
    };
    const Case cases[] = {
        {{"Hello world"}, "Hello world"},
        {{"  Hello \t\n world  "}, "Hello world"},
        {{"Hello", "world"}, "Helloworld"},
        {{"Hello ", " ", "world"}, "Hello world"},
        {{"Hello.", "|", "World."}, "Hello. World."},
        {{"|", "   ", "|", "Guten Tag"}, "Guten Tag"},
    };
    for (const Case& c : cases) {
        SpeakingClock clock(0);
        clock.Advance(0);
        for (const std::string& piece : c.pieces) {
            if (piece == "|") clock.EndClause();
            else clock.QueueText(piece);
        }
        clock.Advance(0);
        EXPECT_EQ(clock.Spoken(), c.spoken) << c.pieces.front();
    }
}

TEST(SpeakingClock, ChunksEndAtCommands) {
    SpeakingClock clock(0);
    clock.Advance(0);
    clock.QueueText("one ");
    clock.QueueText("two");
    clock.EndChunk();
    clock.QueueText(" three");
    auto happened = clock.Advance(0);
    ASSERT_EQ(happened.size(), 2u);
    EXPECT_EQ(happened[0].text, "one two");
    EXPECT_EQ(happened[1].text, " three");
}

}  // namespace
}  // namespace emulator
