// Feeding clauses to the device: how much is queued, how many marks are
// pending, how marks are numbered and which answers are believed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "speech_feeder.h"

namespace cli {
namespace {

// A text of one-letter words in clauses of equal size, every word marked,
// and a clock: each position answer comes well after the last write.
class Feed {
public:
    Feed(size_t words, size_t perClause, FeedSettings settings, bool marks = true)
        : clauses_(PlanClauses(std::vector<std::string>(words, "w"),
                               {static_cast<int32_t>(perClause), static_cast<int32_t>(perClause)},
                               marks ? MarkMode::Word : MarkMode::None)),
          feeder_(settings, marks) {}

    // The next clause, if it may go now, as (clause, first mark), sent at
    // once; nothing when the feeder holds it back.
    std::optional<std::pair<size_t, uint32_t>> SendNext() {
        if (next_ == clauses_.size()) return std::nullopt;
        const std::optional<uint32_t> first = feeder_.MayGo(clauses_[next_]);
        if (!first) return std::nullopt;
        feeder_.Sent(clauses_[next_], *first, 0, nowMs_);
        return std::make_pair(next_++, *first);
    }
    // The device reports `mark` as the last one reached. The first query
    // after a write only takes in late answers, so two are made.
    void Reach(int32_t mark) {
        nowMs_ += 1000;
        feeder_.QueryAnswered(nowMs_, mark);
        feeder_.QueryAnswered(++nowMs_, mark);
    }
    bool Finished() const { return next_ == clauses_.size() && !feeder_.HasPendingMarks(); }
    SpeechFeeder& feeder() { return feeder_; }
    uint64_t& nowMs() { return nowMs_; }

private:
    std::vector<Clause> clauses_;
    size_t next_ = 0;
    SpeechFeeder feeder_;
    uint64_t nowMs_ = 0;
};

FeedSettings Capacity(uint32_t wordsCapacity, uint32_t wordsForceSpeak) {
    FeedSettings settings;
    settings.wordsCapacity = wordsCapacity;
    settings.wordsForceSpeak = wordsForceSpeak;
    return settings;
}

using Sent = std::optional<std::pair<size_t, uint32_t>>;
Sent Clause(size_t clause, uint32_t firstMark) { return std::make_pair(clause, firstMark); }

TEST(SpeechFeeder, AFullDeviceGetsMoreOnlyOnceNoMoreThanWordsForceSpeakAreLeft) {
    Feed feed(60, 10, Capacity(25, 15));
    EXPECT_EQ(feed.SendNext(), Clause(0, 1));
    EXPECT_EQ(feed.SendNext(), Clause(1, 11));
    EXPECT_EQ(feed.SendNext(), Sent());  // 30 words would not fit
    feed.Reach(4);                       // 16 words left
    EXPECT_EQ(feed.SendNext(), Sent());
    EXPECT_EQ(feed.feeder().WordsSpoken(), 4u);
    feed.Reach(5);  // 15 left
    EXPECT_EQ(feed.SendNext(), Clause(2, 21));
    EXPECT_EQ(feed.SendNext(), Sent());
}

TEST(SpeechFeeder, AClauseLargerThanTheCapacityGoesOnceTheDeviceIsEmpty) {
    Feed feed(20, 10, Capacity(5, 2));
    EXPECT_EQ(feed.SendNext(), Clause(0, 1));
    EXPECT_EQ(feed.SendNext(), Sent());
    feed.Reach(10);
    EXPECT_EQ(feed.SendNext(), Clause(1, 11));
}

TEST(SpeechFeeder, NeverMoreThan255MarksPending) {
    Feed feed(600, 200, Capacity(10000, 10000));
    EXPECT_EQ(feed.SendNext(), Clause(0, 1));
    EXPECT_EQ(feed.SendNext(), Sent());
    feed.Reach(144);  // 56 pending: 256 with the next clause
    EXPECT_EQ(feed.SendNext(), Sent());
    feed.Reach(145);
    EXPECT_EQ(feed.SendNext(), Clause(1, 201));
}

TEST(SpeechFeeder, NumbersStartAgainFromOneOnlyWhenNothingIsPendingAndProgressNeverGoesBack) {
    FeedSettings settings;
    settings.lastMarkNumber = 10;
    Feed feed(16, 4, settings);
    EXPECT_EQ(feed.SendNext(), Clause(0, 1));
    EXPECT_EQ(feed.SendNext(), Clause(1, 5));
    EXPECT_EQ(feed.SendNext(), Sent());  // 9 to 12 would pass 10
    feed.Reach(7);
    EXPECT_EQ(feed.SendNext(), Sent());
    feed.Reach(8);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 8u);

    EXPECT_EQ(feed.SendNext(), Clause(2, 1));
    // An answer to a query made before the new marks can have reached the
    // device tells nothing about them.
    feed.feeder().QueryAnswered(feed.nowMs() + 10, 4);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 8u);
    // None of the new marks reached yet: still 8, not back to 0.
    feed.Reach(0);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 8u);
    EXPECT_EQ(feed.feeder().WordsInSpeech(), 1u);
    feed.Reach(2);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 10u);
    feed.Reach(4);
    EXPECT_EQ(feed.SendNext(), Clause(3, 5));
    feed.Reach(8);
    EXPECT_TRUE(feed.Finished());
    EXPECT_EQ(feed.feeder().WordsSpoken(), 16u);
}

TEST(SpeechFeeder, WithoutMarksEverythingGoesAtOnce) {
    Feed feed(60, 10, Capacity(5, 0), false);
    for (size_t clause = 0; clause < 6; ++clause) EXPECT_EQ(feed.SendNext(), Clause(clause, 0));
    EXPECT_TRUE(feed.Finished());
}

// An answer naming a mark before the last one reached, or beyond the last
// one sent (as "I-F" reads, -15 pending), is not believed: progress stays,
// the time-out still runs, and the first such answer is told once.
TEST(SpeechFeeder, PositionsThatCannotBeTrueAreIgnoredAndToldOnce) {
    Feed feed(20, 10, FeedSettings{});
    feed.SendNext();
    feed.Reach(4);
    feed.Reach(25);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 4u);
    EXPECT_EQ(feed.feeder().TakeImpossibleAnswer(), 25);
    feed.Reach(3);
    EXPECT_EQ(feed.feeder().WordsSpoken(), 4u);
    EXPECT_EQ(feed.feeder().TakeImpossibleAnswer(), std::nullopt);
    EXPECT_TRUE(feed.feeder().TimedOut(feed.nowMs() + SpeechFeeder::StallAllowanceMs(20)));
    feed.Reach(10);
    EXPECT_FALSE(feed.feeder().HasPendingMarks());
}

// Only answers to queries made before a write can describe the device
// without its text, and they are back within an allowance of their query
// reaching it: however long the write takes on the line, progress is
// believed again soon after it.
TEST(SpeechFeeder, OnlyAnswersToQueriesMadeBeforeAWriteAreHeldBack) {
    SpeechFeeder feeder(FeedSettings{}, true);
    const std::vector<cli::Clause> clauses =
        PlanClauses(std::vector<std::string>(20, "w"), {10, 10}, MarkMode::Word);
    feeder.QueryAnswered(1000, std::nullopt);  // reaches the device at 1005
    feeder.Sent(clauses[0], *feeder.MayGo(clauses[0]), 100000, 1010);  // 104 s at 9600 bit/s
    feeder.QueryAnswered(1100, 3);  // may be the answer to the query at 1000
    feeder.QueryAnswered(1110, 3);  // takes in any late answer
    EXPECT_EQ(feeder.WordsSpoken(), 0u);
    feeder.QueryAnswered(1160, 3);
    EXPECT_EQ(feeder.WordsSpoken(), 3u);
}

// A fast device speaks what it holds in little more than the allowance, so
// after a write the queries come when they can first be believed, not on the
// steady pace.
TEST(SpeechFeeder, AfterAWriteQueriesComeAsSoonAsTheirAnswersCanBeBelieved) {
    SpeechFeeder feeder(FeedSettings{}, true);
    const std::vector<cli::Clause> clauses =
        PlanClauses(std::vector<std::string>(20, "w"), {10, 10}, MarkMode::Word);
    feeder.QueryAnswered(1000, std::nullopt);  // reaches the device at 1005
    EXPECT_EQ(feeder.NextQueryMs(1010), 1060u);
    feeder.Sent(clauses[0], *feeder.MayGo(clauses[0]), 100, 1010);
    EXPECT_EQ(feeder.NextQueryMs(1010), 1105u);  // every late answer is in
    feeder.QueryAnswered(1105, 3);               // takes them in
    EXPECT_EQ(feeder.WordsSpoken(), 0u);
    // Its own answer is due once query and answer are through the line
    // (9 bytes: 9 ms at 9600 bit/s) and the device has answered.
    EXPECT_EQ(feeder.NextQueryMs(1120), 1134u);
    feeder.QueryAnswered(1134, 3);
    EXPECT_EQ(feeder.WordsSpoken(), 3u);
    EXPECT_EQ(feeder.NextQueryMs(1150), 1200u);
}

TEST(SpeechFeeder, ItTimesOutWhenNoMarkIsReachedInTheTimeTheQueuedTextTakes) {
    Feed feed(20, 10, FeedSettings{});
    feed.SendNext();
    // Ten words of two characters each.
    const uint64_t allowance = SpeechFeeder::StallAllowanceMs(20);
    EXPECT_FALSE(feed.feeder().TimedOut(allowance));
    EXPECT_TRUE(feed.feeder().TimedOut(allowance + 1));
    // A mark reached gives the rest its own time, counted from then.
    feed.Reach(5);
    const uint64_t reachedAt = feed.nowMs();
    EXPECT_FALSE(feed.feeder().TimedOut(reachedAt + SpeechFeeder::StallAllowanceMs(10)));
    EXPECT_TRUE(feed.feeder().TimedOut(reachedAt + SpeechFeeder::StallAllowanceMs(10) + 1));
}

}  // namespace
}  // namespace cli
