// Feeds clauses to the synthesizer the way a host must: a bounded number of
// words queued on the device, and more only once enough of them are spoken.
// Which marks may go and which answers are believed is the host core's
// MarkTracker; this keeps the words each mark stands for. Pure: the caller
// plans, sends, queries and keeps the time; this decides. It keeps nothing of
// the text but counts, so a text of any length costs the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "speech/mark_tracker.h"
#include "say/speech_plan.h"

namespace cli {

struct FeedSettings {
    // The driver's WordsCapacity and WordsForceSpeak: at most this many words
    // queued on the device, and more sent once no more than that are left.
    uint32_t wordsCapacity = 100;
    uint32_t wordsForceSpeak = 80;
    host::MarkTrackerSettings marks;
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
    // A position query ran from startedMs to endedMs; reached is what the
    // index callback gave, if it was called.
    void QueryAnswered(uint64_t startedMs, uint64_t endedMs, std::optional<int32_t> reached);

    // When the next position query is worth making: at a steady pace while
    // the device speaks, sooner or later after a write as the tracker says.
    uint64_t NextQueryMs(uint64_t lastQueryEndedMs) const;

    bool HasPendingMarks() const { return !tracker_.AllReached(); }
    // The device stopped answering, or reached no mark for longer than the
    // text still queued could take.
    bool TimedOut(uint64_t nowMs) const { return tracker_.StallAt(nowMs) != host::Stall::None; }
    std::optional<int32_t> TakeImpossibleAnswer() { return tracker_.TakeImpossibleAnswer(); }

    uint64_t WordsSent() const { return wordsSent_; }
    // Words up to the last mark reached; never goes back.
    uint64_t WordsSpoken() const { return wordsSpoken_; }
    // Words between the last mark reached and the next one: being spoken now.
    uint64_t WordsInSpeech() const { return wordsThroughMark_.empty() ? 0 : wordsThroughMark_.front() - wordsSpoken_; }

private:
    uint64_t WordsQueued() const { return wordsSent_ - wordsSpoken_; }

    FeedSettings settings_;
    bool marks_;
    host::MarkTracker tracker_;
    // For each mark pending, the words sent up to it.
    std::deque<uint64_t> wordsThroughMark_;
    uint64_t wordsSent_ = 0;
    uint64_t wordsSpoken_ = 0;
    // Set once the device was found full: wait until no more than
    // wordsForceSpeak words are left before sending again.
    bool draining_ = false;
};

}  // namespace cli
