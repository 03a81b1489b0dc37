// Feeding clauses to the device: how much is queued, and the words that
// the marks the tracker follows stand for.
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
        feeder_.QueryAnswered(nowMs_, nowMs_, mark);
        ++nowMs_;
        feeder_.QueryAnswered(nowMs_, nowMs_, mark);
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

TEST(SpeechFeeder, WordsSpokenFollowTheMarksAcrossTheirNumbersStartingAgain) {
    FeedSettings settings;
    settings.marks.lastMarkNumber = 10;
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
    feed.feeder().QueryAnswered(feed.nowMs() + 10, feed.nowMs() + 11, 4);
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

TEST(SpeechFeeder, AMarkAfterEachSentenceStandsForTheWordsUpToIt) {
    SpeechFeeder feeder(FeedSettings{}, true);
    const std::vector<cli::Clause> clauses =
        PlanClauses({"One", "two", "three.", "Four", "five."}, {10, 10}, MarkMode::Sentence);
    ASSERT_EQ(clauses.size(), 1u);
    feeder.Sent(clauses[0], *feeder.MayGo(clauses[0]), 40, 0);
    feeder.QueryAnswered(1000, 1001, 1);  // takes in late answers
    EXPECT_EQ(feeder.WordsSpoken(), 0u);
    EXPECT_EQ(feeder.WordsInSpeech(), 3u);
    feeder.QueryAnswered(1020, 1021, 1);
    EXPECT_EQ(feeder.WordsSpoken(), 3u);
    EXPECT_EQ(feeder.WordsInSpeech(), 2u);
    feeder.QueryAnswered(1040, 1041, 2);
    EXPECT_EQ(feeder.WordsSpoken(), 5u);
    EXPECT_FALSE(feeder.HasPendingMarks());
}

TEST(SpeechFeeder, WithoutMarksEverythingGoesAtOnce) {
    Feed feed(60, 10, Capacity(5, 0), false);
    for (size_t clause = 0; clause < 6; ++clause) EXPECT_EQ(feed.SendNext(), Clause(clause, 0));
    EXPECT_TRUE(feed.Finished());
}

}  // namespace
}  // namespace cli
