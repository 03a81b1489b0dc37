// How far the device has got, told by index marks: how marks are numbered,
// which position answers to believe, when a query is worth making, and when
// the device has stopped answering or stopped speaking. Every host follows
// its speech through one of these and keeps only its own pacing.
//
// Plain: it does no I/O and keeps no clock. The host writes, queries the
// driver (QueryReachedIndex) and passes in what happened, with times in
// milliseconds on any steady clock. One tracker follows one stream of marks
// from silence: a host makes a new one after a stop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace host {

// The device counts the marks it holds in two hexadecimal digits.
constexpr size_t kMostMarksPending = 255;

struct MarkTrackerSettings {
    // The line's speed, for how long a write or a query takes on it.
    uint32_t bitsPerSecond = 9600;
    // Index commands carry 16 bits, and 0 stands for "no mark".
    uint32_t lastMarkNumber = 65535;
    // A device that gives no answer at all for this long, while marks are
    // pending, is taken to be gone.
    uint64_t silenceLimitMs = 3000;
};

// One write to the device.
struct MarkedWrite {
    size_t bytes = 0;         // everything written, commands included
    uint64_t characters = 0;  // of speech
    // The number of the first mark, as MayMark gave it (0 without marks).
    uint32_t firstMark = 0;
    // For each mark, in order, the characters of this write before it.
    std::vector<uint64_t> marksAfter;
};

enum class Answer {
    None,        // the driver did not call back
    Held,        // may describe the device before the last write, or names a
                 // mark it cannot have reached yet: not used (a later answer
                 // must tell it again once it can be true)
    Impossible,  // names a mark that cannot be the one reached
    Believed,    // taken: MarksReached() tells how far
};

enum class Stall {
    None,
    Silent,      // no answer for the silence limit
    NoProgress,  // no mark reached in longer than the text queued could take
};

class MarkTracker {
public:
    explicit MarkTracker(MarkTrackerSettings settings = {});

    // The number that the first of `marks` new marks gets, if they may be
    // sent now. Nothing while more than kMostMarksPending would be pending,
    // or while the numbers would pass lastMarkNumber and marks are pending:
    // numbering starts again from 1 only once none is, so that no number
    // stands for two marks at once and progress never goes back.
    std::optional<uint32_t> MayMark(size_t marks) const;
    // A write finished at nowMs.
    void Sent(const MarkedWrite& write, uint64_t nowMs);

    // A position query that ran from startedMs to endedMs is over; reached
    // is what the index callback gave, if it was called. Every query is
    // reported, also those that gave nothing, since each may have consumed
    // old answers.
    Answer QueryAnswered(uint64_t startedMs, uint64_t endedMs, std::optional<int32_t> reached);

    // When the next query is worth making, the last one having ended at
    // lastQueryEndedMs and the host's own pace asking for one at pacedMs.
    // After a write: not before every answer to the queries made before it
    // can be in. Right after the query that took those in: soon, since its
    // successor's answer is the first to be believed.
    uint64_t NextQueryMs(uint64_t lastQueryEndedMs, uint64_t pacedMs) const;

    // Whether the device has stopped answering or speaking, while marks are
    // pending.
    Stall StallAt(uint64_t nowMs) const;

    // Marks counted from the first one sent; never goes back.
    uint64_t MarksReached() const { return marksSent_ - pending_.size(); }
    size_t MarksPending() const { return pending_.size(); }
    // Every mark sent has been reached.
    bool AllReached() const { return pending_.empty(); }
    uint64_t CharactersQueued() const { return charactersSent_ - charactersSpoken_; }

    // The first answer that was Impossible, once.
    std::optional<int32_t> TakeImpossibleAnswer();

    // How long the device may take, without reaching a mark, to speak
    // `characters`: slower than the slowest speech, plus a margin for a
    // device that is slow to start.
    static uint64_t SpeakingAllowanceMs(uint64_t characters) { return 3000 + 200 * characters; }
    // How long the device takes at least to speak `characters`: faster than
    // its fastest speech (24 a second), so that no true answer is held.
    static uint64_t FastestSpeakingMs(uint64_t characters) { return characters * 1000 / kFastestCharactersPerSecond; }
    static constexpr uint64_t kFastestCharactersPerSecond = 40;

    // When the bytes written so far are through the line, at the earliest.
    uint64_t LineFreeMs() const { return lineFreeMs_; }

private:
    struct PendingMark {
        uint32_t number;
        uint64_t charactersThrough;
        // The device cannot have reached it before: its text through the
        // line and spoken at the fastest speech.
        uint64_t earliestMs;
    };

    // Every time limit is worked out below, from the line's speed and what
    // is known to be on the line.
    uint64_t LineTimeMs(uint64_t bytes) const;
    uint64_t FollowUpMs(uint64_t lastQueryEndedMs) const;
    // When the answer to the last query has come back whole, a byte's time
    // to spare.
    uint64_t AnswerInMs() const;
    // Silence counts from the last answer, and is longer by the time the
    // first query after it waited behind the bytes queued ahead of it.
    uint64_t SilenceDeadlineMs() const { return silenceFromMs_ + unansweredQueryWaitedMs_ + settings_.silenceLimitMs; }
    // The text still queued has its time once it is through the line.
    void RestartProgressDeadline(uint64_t nowMs) {
        progressDeadlineMs_ = std::max(nowMs, textThroughMs_) + SpeakingAllowanceMs(CharactersQueued());
    }
    // The number of the last pending mark that the device can have reached
    // by `ms`; lastReached when none.
    int64_t LastPossibleByMs(uint64_t ms, int64_t lastReached) const;
    void QueryWent(uint64_t startedMs);
    void WriteWent(const MarkedWrite& write, uint64_t nowMs);

    MarkTrackerSettings settings_;
    uint32_t nextMark_ = 1;
    std::deque<PendingMark> pending_;
    uint64_t marksSent_ = 0;
    uint64_t charactersSent_ = 0;
    uint64_t charactersSpoken_ = 0;

    // Answers to queries made before the last write describe the device
    // before it had that text (they would count its marks as spoken), so
    // they are not believed: not before guardMs_, by when the answer to the
    // last such query has had its time to come back, and not from the first
    // query after it, which takes in any late ones. Answers to later
    // queries follow the text on the line, so they are true.
    uint64_t guardMs_ = 0;
    // When the bytes written are through the line, each write and query
    // queued behind those before it, and when the last query reached the
    // device.
    uint64_t lineFreeMs_ = 0;
    uint64_t lastQueryArrivesMs_ = 0;
    // When the text written is through the line.
    uint64_t textThroughMs_ = 0;
    // How long the first query since the last answer waited on the line
    // behind the bytes ahead of it.
    bool queryUnanswered_ = false;
    uint64_t unansweredQueryWaitedMs_ = 0;
    // The earliest moment, less the fastest speaking time of everything
    // written before, at which speech of the text can have begun: any
    // character's earliest moment is this plus the fastest time of the text
    // through it.
    int64_t speechFloorMs_ = INT64_MIN / 2;
    bool lateAnswersTaken_ = true;
    bool followUpDue_ = false;

    // Since the last answer, or since marks became pending.
    uint64_t silenceFromMs_ = 0;
    uint64_t progressDeadlineMs_ = 0;
    std::optional<int32_t> impossibleAnswer_;
    bool impossibleAnswerSeen_ = false;
};

}  // namespace host
