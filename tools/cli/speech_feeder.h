// Feeds clauses to the synthesizer the way a host must: a bounded number of
// words queued on the device, a bounded number of index marks pending, marks
// numbered so that progress can always be told, and progress read only from
// answers that are known to describe what was sent and that can be true.
// Pure: the caller plans, sends, queries and keeps the time; this decides.
// It keeps nothing of the text but the counts of what is on the device, so
// a text of any length costs the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "speech_plan.h"

namespace cli {

struct FeedSettings {
    // The driver's WordsCapacity and WordsForceSpeak: at most this many words
    // queued on the device, and more sent once no more than that are left.
    uint32_t wordsCapacity = 100;
    uint32_t wordsForceSpeak = 80;
    // The device's line speed, for how long an answer can take to come back.
    uint32_t bitsPerSecond = 9600;
    // Index commands carry 16 bits, and 0 stands for "no mark".
    uint32_t lastMarkNumber = 65535;
};

class SpeechFeeder {
public:
    // With marks false, nothing can be followed: every clause goes at once.
    SpeechFeeder(FeedSettings settings, bool marks);

    // Whether `clause` may go now, as the number its first mark gets (0
    // without marks); nothing while the device holds enough. Sending it
    // must follow, then Sent.
    std::optional<uint32_t> MayGo(const Clause& clause);
    // The clause went out in one write of `bytes` bytes, finished at `nowMs`.
    void Sent(const Clause& clause, uint32_t firstMark, size_t bytes, uint64_t nowMs);
    // A position query that began at startedMs is over; reached is what the
    // index callback gave, if it was called. Every query is reported, also
    // those that gave nothing, since each may have consumed old answers.
    void QueryAnswered(uint64_t startedMs, std::optional<int32_t> reached);

    // When the next position query is worth making, the last one having
    // ended at lastQueryEndedMs: at a steady pace while the device speaks;
    // after a write, as soon as late answers can all be in, and once more
    // right after the query that takes them in, since that is the one that
    // tells again how far the device has got.
    uint64_t NextQueryMs(uint64_t lastQueryEndedMs) const;

    bool HasPendingMarks() const { return !pending_.empty(); }
    // No mark reached for longer than the text still queued could take.
    bool TimedOut(uint64_t nowMs) const { return !pending_.empty() && nowMs > deadlineMs_; }
    // The first answer that named a mark that cannot be the one reached
    // (before the last one reached, or beyond the last one sent), once.
    std::optional<int32_t> TakeImpossibleAnswer();

    uint64_t WordsSent() const { return wordsSent_; }
    // Words up to the last mark reached; never goes back.
    uint64_t WordsSpoken() const { return wordsSpoken_; }
    // Words between the last mark reached and the next one: being spoken now.
    uint64_t WordsInSpeech() const { return pending_.empty() ? 0 : pending_.front().wordsThrough - wordsSpoken_; }

    // How long the device may take, without reaching a mark, to speak the
    // characters still queued: slower than the slowest speech, plus a margin
    // for a device that is slow to start.
    static uint64_t StallAllowanceMs(uint64_t charactersQueued) { return 3000 + 200 * charactersQueued; }

private:
    struct PendingMark {
        uint32_t number;
        uint64_t wordsThrough;
        uint64_t charactersThrough;
    };
    uint64_t WordsQueued() const { return wordsSent_ - wordsSpoken_; }
    void RestartDeadline(uint64_t nowMs) { deadlineMs_ = nowMs + StallAllowanceMs(charactersSent_ - charactersSpoken_); }

    FeedSettings settings_;
    bool marks_;

    uint32_t nextMark_ = 1;
    std::deque<PendingMark> pending_;
    uint64_t wordsSent_ = 0;
    uint64_t charactersSent_ = 0;
    uint64_t wordsSpoken_ = 0;
    uint64_t charactersSpoken_ = 0;
    // Set once the device was found full: wait until no more than
    // wordsForceSpeak words are left before sending again.
    bool draining_ = false;
    uint64_t LineTimeMs(uint64_t bytes) const { return bytes * kBitsPerByte * 1000 / settings_.bitsPerSecond; }
    static constexpr uint64_t kBitsPerByte = 10;  // start, eight data bits, stop

    // Answers to queries made before the last write describe the device
    // before it had that text, so they are not believed: not before guardMs_,
    // by when the answer to the last such query has had its time to come
    // back, and not from the first query after it, which takes in any late
    // ones. Answers to later queries follow the text on the line, so they
    // are true.
    uint64_t guardMs_ = 0;
    // When the bytes written are through the line, and when the last query
    // reached the device.
    uint64_t lineFreeMs_ = 0;
    uint64_t lastQueryArrivesMs_ = 0;
    bool lateAnswersTaken_ = true;
    // The last query took in the late answers: its own answer is the first
    // to be believed.
    bool followUpDue_ = false;
    uint64_t deadlineMs_ = 0;
    std::optional<int32_t> impossibleAnswer_;
    bool impossibleAnswerSeen_ = false;
};

}  // namespace cli
