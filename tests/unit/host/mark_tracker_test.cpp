// Following speech by index marks: numbering, which answers are believed,
// when queries come, and when the device is given up.
#include "speech/mark_tracker.h"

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
    // The device reports `mark` as the last one reached, long enough after
    // the write for any text. The first query after a write only takes in
    // late answers, so two are made.
    Answer Reach(int32_t mark) {
        nowMs_ += 100000;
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
    // Marks with no text before them: only the line delays them.
    tracker.Sent({100, 0, *tracker.MayMark(10), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 1010);
    // Every late answer is in: its query's bytes and its own 4 through the
    // line (9 ms at 9600 bit/s) and the device's allowance.
    EXPECT_EQ(tracker.NextQueryMs(1010, 1060), 1109u);
    EXPECT_EQ(tracker.NextQueryMs(1010, 1300), 1300u);  // a host with nothing due waits
    tracker.QueryAnswered(1109, 1110, 3);               // takes them in
    EXPECT_EQ(tracker.MarksReached(), 0u);
    // Its own answer is due once query and answer are through the line
    // (9 bytes: 9 ms at 9600 bit/s) and the device has answered.
    EXPECT_EQ(tracker.NextQueryMs(1120, 1170), 1134u);
    // Nor before the answer to the query at 1109 can be in: it waited
    // behind the write until 1114, reached the device at 1119, and its
    // answer is back at 1129.
    EXPECT_EQ(tracker.NextQueryMs(1120, 1125), 1129u);
    EXPECT_EQ(tracker.NextQueryMs(1120, 1131), 1131u);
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

// Noise from the device, and bytes of it left in the input, read as answers
// (most of them "nothing pending"). A position is believed only as far as
// the device can have spoken by the time the answer was read: ten marks
// after 40 characters each, written at 0 on a 9600-baud line, at the fastest
// speech 1 s a mark.
TEST(MarkTracker, APositionIsBelievedOnlyAsFarAsTheDeviceCanHaveSpoken) {
    const struct {
        const char* name;
        uint64_t readMs;   // when the answer was read
        int32_t reached;   // what it said
        Answer verdict;
        uint64_t marksReached;
    } cases[] = {
        {"the end, at once", 200, 10, Answer::Held, 0},
        {"the end, before its text can have been said", 9900, 10, Answer::Believed, 9},
        {"the end, once it can be true", 10100, 10, Answer::Believed, 10},
        {"a mark ahead of the fastest speech", 3500, 8, Answer::Believed, 3},
        {"a mark the speech can have reached", 3500, 2, Answer::Believed, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MarkTracker tracker;
        MarkedWrite write{420, 400, *tracker.MayMark(10), {}};
        for (uint64_t i = 1; i <= 10; ++i) write.marksAfter.push_back(40 * i);
        tracker.Sent(write, 0);
        tracker.QueryAnswered(150, 151, std::nullopt);  // takes in late answers
        EXPECT_EQ(tracker.QueryAnswered(row.readMs - 1, row.readMs, row.reached), row.verdict);
        EXPECT_EQ(tracker.MarksReached(), row.marksReached);
    }
}

// A held answer is told again by later ones: progress follows as far as it
// can be true, and the end comes when the device can have got there.
TEST(MarkTracker, AnswersHeldBackAreBelievedOnceTheyCanBeTrue) {
    MarkTracker tracker;
    tracker.Sent({60, 40, *tracker.MayMark(2), {20, 40}}, 0);  // 0.5 and 1 s at the fastest
    tracker.QueryAnswered(100, 101, std::nullopt);
    EXPECT_EQ(tracker.QueryAnswered(300, 301, 2), Answer::Held);
    EXPECT_EQ(tracker.QueryAnswered(600, 601, 2), Answer::Believed);
    EXPECT_EQ(tracker.MarksReached(), 1u);
    EXPECT_FALSE(tracker.AllReached());
    EXPECT_EQ(tracker.QueryAnswered(1100, 1101, 2), Answer::Believed);
    EXPECT_TRUE(tracker.AllReached());
}

// At 300 bit/s a byte takes 33 ms: the text's line time comes before the
// time to speak it, a query waits behind the text, and every limit counts
// from when what was queued ahead of it is through.
TEST(MarkTracker, OnASlowLineEveryLimitCountsTheBytesQueuedAhead) {
    MarkTrackerSettings settings;
    settings.bitsPerSecond = 300;
    settings.silenceLimitMs = 3000;
    MarkTracker tracker(settings);
    // 150 bytes, 5 s on the line; one mark after 10 characters.
    tracker.Sent({150, 10, *tracker.MayMark(1), {10}}, 0);
    EXPECT_EQ(tracker.LineFreeMs(), 5000u);
    // The first query goes behind the text: its answer cannot be back
    // before 5000 + 166 (its 5 bytes) + 166 (the answer and a byte) + 5
    // (the device's usual time to answer).
    tracker.QueryAnswered(10, 11, std::nullopt);
    EXPECT_EQ(tracker.NextQueryMs(11, 60), 5337u);
    // Silent for 3 s counted from when the query got onto the line behind
    // the text, not from when it was sent.
    EXPECT_EQ(tracker.StallAt(7989), Stall::None);
    EXPECT_EQ(tracker.StallAt(7990), Stall::Silent);
    // A mark can be reached no sooner than its text is through the line.
    MarkTracker answered(settings);
    answered.Sent({150, 10, *answered.MayMark(1), {10}}, 0);
    answered.QueryAnswered(10, 11, std::nullopt);
    answered.QueryAnswered(5300, 5301, 1);  // the first after the write takes in late answers
    EXPECT_EQ(answered.QueryAnswered(5500, 5501, 1), Answer::Believed);
    EXPECT_TRUE(answered.AllReached());
    // No progress for the speaking allowance counts from the text through the line.
    MarkTracker stalled(settings);
    stalled.Sent({150, 10, *stalled.MayMark(1), {10}}, 0);
    for (uint64_t at = 10; at < 12000; at += 500) stalled.QueryAnswered(at, at + 1, 0);
    const uint64_t deadline = 5000 + MarkTracker::SpeakingAllowanceMs(10);
    EXPECT_EQ(stalled.StallAt(deadline), Stall::None);
    EXPECT_EQ(stalled.StallAt(deadline + 1), Stall::NoProgress);
}

}  // namespace
}  // namespace host
