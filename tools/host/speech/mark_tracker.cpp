#include "speech/mark_tracker.h"

#include <algorithm>

namespace host {

namespace {
constexpr uint64_t kBitsPerByte = 10;  // start, eight data bits, stop
// What a device may take to answer a query that reached it, on top of the
// time the bytes ahead of it take on the line.
constexpr uint64_t kAnswerAllowanceMs = 100;
constexpr uint64_t kQueryBytes = 5;
// An answer: "I", two digits and a carriage return.
constexpr uint64_t kAnswerBytes = 4;
// What a device usually takes to answer, for the query that follows the one
// that took in late answers.
constexpr uint64_t kUsualAnswerMs = 5;
}  // namespace

MarkTracker::MarkTracker(MarkTrackerSettings settings) : settings_(settings) {
    if (settings_.bitsPerSecond == 0) settings_.bitsPerSecond = 9600;
    if (settings_.lastMarkNumber == 0) settings_.lastMarkNumber = 1;
}

uint64_t MarkTracker::LineTimeMs(uint64_t bytes) const {
    return bytes * kBitsPerByte * 1000 / settings_.bitsPerSecond;
}

uint64_t MarkTracker::FollowUpMs(uint64_t lastQueryEndedMs) const {
    return lastQueryEndedMs + LineTimeMs(kQueryBytes + kAnswerBytes) + kUsualAnswerMs;
}

uint64_t MarkTracker::AnswerInMs() const {
    return lastQueryArrivesMs_ == 0 ? 0 : lastQueryArrivesMs_ + LineTimeMs(kAnswerBytes + 1) + kUsualAnswerMs;
}

std::optional<uint32_t> MarkTracker::MayMark(size_t marks) const {
    if (!pending_.empty() && pending_.size() + marks > kMostMarksPending) return std::nullopt;
    uint32_t first = nextMark_;
    if (marks > 0 && uint64_t{first} + marks - 1 > settings_.lastMarkNumber) {
        if (!pending_.empty()) return std::nullopt;
        first = 1;
    }
    return first;
}

void MarkTracker::Sent(const MarkedWrite& write, uint64_t nowMs) {
    if (pending_.empty() && !write.marksAfter.empty()) silenceFromMs_ = nowMs;
    // The write goes onto the line behind what is still on it; the device
    // can begin to speak it no sooner, nor say it faster than its fastest.
    const uint64_t lineStartMs = std::max(lineFreeMs_, nowMs);
    speechFloorMs_ = std::max(speechFloorMs_, static_cast<int64_t>(lineStartMs) -
                                                  static_cast<int64_t>(FastestSpeakingMs(charactersSent_)));
    uint32_t number = write.firstMark;
    for (const uint64_t after : write.marksAfter) {
        const uint64_t through = charactersSent_ + after;
        const int64_t spoken = speechFloorMs_ + static_cast<int64_t>(FastestSpeakingMs(through));
        const uint64_t arrived = lineStartMs + LineTimeMs(after);
        pending_.push_back({number++, through, std::max(arrived, static_cast<uint64_t>(std::max<int64_t>(spoken, 0)))});
        ++marksSent_;
    }
    charactersSent_ += write.characters;
    WriteWent(write, nowMs);
    if (!write.marksAfter.empty()) nextMark_ = number;
    RestartProgressDeadline(nowMs);
}

void MarkTracker::WriteWent(const MarkedWrite& write, uint64_t nowMs) {
    textThroughMs_ = lineFreeMs_ = std::max(lineFreeMs_, nowMs) + LineTimeMs(write.bytes);
    if (write.marksAfter.empty()) return;
    guardMs_ = std::max(guardMs_, lastQueryArrivesMs_ + LineTimeMs(kAnswerBytes) + kAnswerAllowanceMs);
    lateAnswersTaken_ = false;
}

void MarkTracker::QueryWent(uint64_t startedMs) {
    const uint64_t lineStartMs = std::max(lineFreeMs_, startedMs);
    if (!queryUnanswered_) {
        queryUnanswered_ = true;
        unansweredQueryWaitedMs_ = lineStartMs - startedMs;
    }
    lastQueryArrivesMs_ = lineFreeMs_ = lineStartMs + LineTimeMs(kQueryBytes);
}

uint64_t MarkTracker::NextQueryMs(uint64_t lastQueryEndedMs, uint64_t pacedMs) const {
    uint64_t next = pacedMs;
    if (!lateAnswersTaken_) {
        next = std::max(guardMs_, pacedMs);
    } else if (followUpDue_) {
        next = std::min(pacedMs, FollowUpMs(lastQueryEndedMs));
    }
    // Not before the last query's answer can be in whole: on a slow line
    // queries would pile up behind the text, each answer later than the
    // last, and a read in step with the answers would find each one cut.
    return std::max(next, AnswerInMs());
}

int64_t MarkTracker::LastPossibleByMs(uint64_t ms, int64_t lastReached) const {
    int64_t last = lastReached;
    for (const PendingMark& mark : pending_) {
        if (mark.earliestMs > ms) break;
        last = mark.number;
    }
    return last;
}

Answer MarkTracker::QueryAnswered(uint64_t startedMs, uint64_t endedMs, std::optional<int32_t> reached) {
    QueryWent(startedMs);
    followUpDue_ = false;
    if (reached) silenceFromMs_ = std::max(silenceFromMs_, endedMs);
    const Answer unused = reached ? Answer::Held : Answer::None;
    if (reached) {
        queryUnanswered_ = false;
        unansweredQueryWaitedMs_ = 0;
    }
    if (startedMs < guardMs_) return unused;
    if (!lateAnswersTaken_) {
        lateAnswersTaken_ = true;
        followUpDue_ = true;
        return unused;
    }
    if (!reached || pending_.empty()) return unused;
    // Marks pending are numbered one after the other, so the answer can only
    // lie between the last mark reached and the last one sent.
    const int64_t lastReached = int64_t{pending_.front().number} - 1;
    if (*reached < lastReached || *reached > int64_t{pending_.back().number}) {
        if (!impossibleAnswerSeen_) impossibleAnswer_ = *reached;
        impossibleAnswerSeen_ = true;
        return Answer::Impossible;
    }
    // Nor can it be ahead of what the device can have said by the time the
    // answer was read: noise and bytes left in the input read as answers,
    // most of them "nothing pending". Such an answer moves progress only as
    // far as it can be true; a later answer tells the rest again.
    const int64_t possible = LastPossibleByMs(endedMs, lastReached);
    const int64_t believed = std::min<int64_t>(*reached, possible);
    bool moved = false;
    while (!pending_.empty() && int64_t{pending_.front().number} <= believed) {
        charactersSpoken_ = pending_.front().charactersThrough;
        pending_.pop_front();
        moved = true;
    }
    if (moved) RestartProgressDeadline(startedMs);
    return believed < *reached && !moved ? Answer::Held : Answer::Believed;
}

Stall MarkTracker::StallAt(uint64_t nowMs) const {
    if (pending_.empty()) return Stall::None;
    if (nowMs >= SilenceDeadlineMs()) return Stall::Silent;
    if (nowMs > progressDeadlineMs_) return Stall::NoProgress;
    return Stall::None;
}

std::optional<int32_t> MarkTracker::TakeImpossibleAnswer() {
    std::optional<int32_t> answer = impossibleAnswer_;
    impossibleAnswer_.reset();
    return answer;
}

}  // namespace host
