// Following speech by index marks: numbering, which answers are believed,
// when queries come, and when the device is given up.
#include "mark_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace host {
namespace {

// Writes of `marks` marks, one after each of as many two-character words,
// and answers that come well after the last write.
class Track {
public:
    explicit Track(MarkTrackerSettings settings = {}) : tracker_(settings) {}

    // The first mark's number, when the write may go; sent at once.
    std::optional<uint32_t> Write(size_t marks, size_t bytes = 0) {
        const std::optional<uint32_t> first = tracker_.MayMark(marks);
        if (!first) return std::nullopt;
        MarkedWrite write{bytes, 2 * marks, *first, {}};
        for (size_t i = 1; i <= marks; ++i) write.marksAfter.push_back(2 * i);
        tracker_.Sent(write, nowMs_);
        return first;
    }
    // The device reports `mark` as the last one reached. The first query
    // after a write only takes in late answers, so two are made.
    Answer Reach(int32_t mark) {
        nowMs_ += 1000;
        tracker_.QueryAnswered(nowMs_, nowMs_, mark);
        ++nowMs_;
        return tracker_.QueryAnswered(nowMs_, nowMs_, mark);
    }
    MarkTracker& tracker() { return tracker_; }
    uint64_t& nowMs() { return nowMs_; }

private:
    MarkTracker tracker_;
    uint64_t nowMs_ = 0;
};

TEST(MarkTracker, NeverMoreThan255MarksPending) {
    Track track;
    EXPECT_EQ(track.Write(200), 1u);
    EXPECT_EQ(track.Write(56), std::nullopt);
    EXPECT_EQ(track.Reach(144), Answer::Believed);  // 56 pending: 256 with the next write
    EXPECT_EQ(track.Write(201), std::nullopt);
    track.Reach(145);
    EXPECT_EQ(track.Write(201), std::nullopt);
    EXPECT_EQ(track.Write(200), 201u);
    EXPECT_EQ(track.tracker().MarksReached(), 145u);
}

TEST(MarkTracker, NumbersStartAgainFromOneOnlyWhenNothingIsPendingAndProgressNeverGoesBack) {
    MarkTrackerSettings settings;
    settings.lastMarkNumber = 10;
    Track track(settings);
    EXPECT_EQ(track.Write(4), 1u);
    EXPECT_EQ(track.Write(4), 5u);
    EXPECT_EQ(track.Write(4), std::nullopt);  // 9 to 12 would pass 10
    track.Reach(7);
    EXPECT_EQ(track.Write(4), std::nullopt);
    track.Reach(8);
    EXPECT_TRUE(track.tracker().AllReached());

    EXPECT_EQ(track.Write(4), 1u);
    // An answer to a query made before the new marks can have reached the
    // device tells nothing about them.
    EXPECT_EQ(track.tracker().QueryAnswered(track.nowMs() + 10, track.nowMs() + 11, 4), Answer::Held);
    EXPECT_EQ(track.tracker().MarksReached(), 8u);
    // None of the new marks reached yet: still 8, not back to 0.
    EXPECT_EQ(track.Reach(0), Answer::Believed);
    EXPECT_EQ(track.tracker().MarksReached(), 8u);
    track.Reach(2);
    EXPECT_EQ(track.tracker().MarksReached(), 10u);
    EXPECT_EQ(track.tracker().CharactersQueued(), 4u);
    track.Reach(4);
    EXPECT_EQ(track.Write(4), 5u);
    track.Reach(8);
    EXPECT_TRUE(track.tracker().AllReached());
    EXPECT_EQ(track.tracker().MarksReached(), 16u);
}

// An answer naming a mark before the last one reached, or beyond the last
// one sent (as "I-F" reads, -15 pending), is not believed: progress stays,
// the time limit still runs, and the first such answer is told once.
TEST(MarkTracker, PositionsThatCannotBeTrueAreIgnoredAndToldOnce) {
    Track track;
    track.Write(10);
    track.Reach(4);
    EXPECT_EQ(track.Reach(25), Answer::Impossible);
    EXPECT_EQ(track.tracker().MarksReached(), 4u);
    EXPECT_EQ(track.tracker().TakeImpossibleAnswer(), 25);
    EXPECT_EQ(track.Reach(3), Answer::Impossible);
    EXPECT_EQ(track.tracker().MarksReached(), 4u);
    EXPECT_EQ(track.tracker().TakeImpossibleAnswer(), std::nullopt);
    track.Reach(10);
    EXPECT_TRUE(track.tracker().AllReached());
}

// Only answers to queries made before a write can describe the device
// without its text, and they are back within an allowance of their query
// reaching it: however long the write takes on the line, progress is
// believed again soon after it.
TEST(MarkTracker, OnlyAnswersToQueriesMadeBeforeAWriteAreHeldBack) {
    MarkTracker tracker;
    tracker.QueryAnswered(1000, 1001, std::nullopt);  // reaches the device at 1005
    tracker.Sent({100000, 20, *tracker.MayMark(10), {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}}, 1010);  // 104 s at 9600
    EXPECT_EQ(tracker.QueryAnswered(1100, 1101, 3), Answer::Held);  // may be the answer to the query at 1000
    EXPECT_EQ(tracker.QueryAnswered(1110, 1111, 3), Answer::Held);  // takes in any late answer
    EXPECT_EQ(tracker.MarksReached(), 0u);
    EXPECT_EQ(tracker.QueryAnswered(1160, 1161, 3), Answer::Believed);
    EXPECT_EQ(tracker.MarksReached(), 3u);
}

// After a write, the host's pace gives way to the moment answers can first
// be believed; right after the query that took in late answers, the next
// one comes as soon as its own answer can be back.
TEST(MarkTracker, AfterAWriteQueriesComeAsSoonAsTheirAnswersCanBeBelieved) {
    MarkTracker tracker;
    tracker.QueryAnswered(1000, 1001, std::nullopt);  // reaches the device at 1005
    EXPECT_EQ(tracker.NextQueryMs(1010, 1060), 1060u);
    tracker.Sent({100, 20, *tracker.MayMark(10), {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}}, 1010);
    EXPECT_EQ(tracker.NextQueryMs(1010, 1060), 1105u);  // every late answer is in
    EXPECT_EQ(tracker.NextQueryMs(1010, 1300), 1300u);  // a host with nothing due waits
    tracker.QueryAnswered(1105, 1106, 3);               // takes them in
    EXPECT_EQ(tracker.MarksReached(), 0u);
    // Its own answer is due once query and answer are through the line
    // (9 bytes: 9 ms at 9600 bit/s) and the device has answered.
    EXPECT_EQ(tracker.NextQueryMs(1120, 1170), 1134u);
    EXPECT_EQ(tracker.NextQueryMs(1120, 1125), 1125u);
    tracker.QueryAnswered(1134, 1135, 3);
    EXPECT_EQ(tracker.MarksReached(), 3u);
    EXPECT_EQ(tracker.NextQueryMs(1150, 1200), 1200u);
}

TEST(MarkTracker, ADeviceThatReachesNoMarkInTheTimeTheQueuedTextTakesHasStalled) {
    Track track;
    track.Write(10);
    // Ten words of two characters each.
    const uint64_t allowance = MarkTracker::SpeakingAllowanceMs(20);
    // Answers keep coming, none with progress.
    for (uint64_t at = 1000; at <= allowance; at += 1000) track.tracker().QueryAnswered(at, at, 0);
    EXPECT_EQ(track.tracker().StallAt(allowance), Stall::None);
    EXPECT_EQ(track.tracker().StallAt(allowance + 1), Stall::NoProgress);
    // A mark reached gives the rest its own time, counted from then.
    const uint64_t reachedAt = allowance;
    EXPECT_EQ(track.tracker().QueryAnswered(reachedAt, reachedAt, 5), Answer::Believed);
    const uint64_t rest = MarkTracker::SpeakingAllowanceMs(10);
    for (uint64_t at = reachedAt + 1000; at <= reachedAt + rest; at += 1000) track.tracker().QueryAnswered(at, at, 5);
    EXPECT_EQ(track.tracker().StallAt(reachedAt + rest), Stall::None);
    EXPECT_EQ(track.tracker().StallAt(reachedAt + rest + 1), Stall::NoProgress);
}

TEST(MarkTracker, ADeviceThatAnswersNothingForTheSilenceLimitIsGoneButOnlyWhileMarksArePending) {
    MarkTrackerSettings settings;
    settings.silenceLimitMs = 500;
    Track track(settings);
    EXPECT_EQ(track.tracker().StallAt(10000), Stall::None);
    track.nowMs() = 10000;
    track.Write(3);
    track.tracker().QueryAnswered(10400, 10401, std::nullopt);
    EXPECT_EQ(track.tracker().StallAt(10499), Stall::None);
    EXPECT_EQ(track.tracker().StallAt(10500), Stall::Silent);
    // Any answer counts, even one that is not believed.
    track.tracker().QueryAnswered(10450, 10460, 7);
    EXPECT_EQ(track.tracker().StallAt(10959), Stall::None);
    EXPECT_EQ(track.tracker().StallAt(10960), Stall::Silent);
    track.nowMs() = 20000;
    track.Reach(3);
    EXPECT_EQ(track.tracker().StallAt(30000), Stall::None);
}

}  // namespace
}  // namespace host
