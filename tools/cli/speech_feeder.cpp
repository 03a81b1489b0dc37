#include "speech_feeder.h"

#include <algorithm>

namespace cli {

namespace {
// What a device may take to answer a query that reached it, on top of the
// time the bytes ahead of it take on the line.
constexpr uint64_t kAnswerAllowanceMs = 100;
constexpr uint64_t kQueryBytes = 5;
// An answer: "I", two digits and a carriage return.
constexpr uint64_t kAnswerBytes = 4;
// What a device usually takes to answer, for the query that follows the one
// that took in late answers.
constexpr uint64_t kUsualAnswerMs = 5;
// Between two position queries while the device speaks.
constexpr uint64_t kPollIntervalMs = 50;
}  // namespace

SpeechFeeder::SpeechFeeder(FeedSettings settings, bool marks) : settings_(settings), marks_(marks) {
    if (settings_.bitsPerSecond == 0) settings_.bitsPerSecond = 9600;
}

std::optional<uint32_t> SpeechFeeder::MayGo(const Clause& clause) {
    if (!marks_) return 0;
    const size_t marks = clause.marksAfter.size();
    const uint64_t queued = WordsQueued();
    if (queued <= settings_.wordsForceSpeak) draining_ = false;
    if (queued > 0) {
        if (draining_) return std::nullopt;
        if (queued + clause.words.size() > settings_.wordsCapacity) {
            draining_ = true;
            return std::nullopt;
        }
        if (pending_.size() + marks > static_cast<size_t>(kMostMarksPending)) return std::nullopt;
    }
    uint32_t first = nextMark_;
    if (marks > 0 && uint64_t{first} + marks - 1 > settings_.lastMarkNumber) {
        // Numbers start again from 1 only once nothing is pending, so that no
        // number can stand for two marks at once.
        if (!pending_.empty()) return std::nullopt;
        first = 1;
    }
    return first;
}

void SpeechFeeder::Sent(const Clause& clause, uint32_t firstMark, size_t bytes, uint64_t nowMs) {
    uint32_t number = firstMark;
    auto mark = clause.marksAfter.begin();
    for (size_t word = 0; word < clause.words.size(); ++word) {
        ++wordsSent_;
        charactersSent_ += clause.words[word].size() + 1;
        if (marks_ && mark != clause.marksAfter.end() && *mark == word) {
            pending_.push_back({number++, wordsSent_, charactersSent_});
            ++mark;
        }
    }
    if (!marks_) return;
    // Only this write is taken to be still on the line: a line slower than
    // the text would be in no state to speak it anyway.
    lineFreeMs_ = nowMs + LineTimeMs(bytes);
    if (!clause.marksAfter.empty()) {
        nextMark_ = number;
        guardMs_ = std::max(guardMs_, lastQueryArrivesMs_ + kAnswerAllowanceMs);
        lateAnswersTaken_ = false;
    }
    RestartDeadline(nowMs);
}

uint64_t SpeechFeeder::NextQueryMs(uint64_t lastQueryEndedMs) const {
    if (!lateAnswersTaken_) return guardMs_;
    if (followUpDue_) return lastQueryEndedMs + LineTimeMs(kQueryBytes + kAnswerBytes) + kUsualAnswerMs;
    return lastQueryEndedMs + kPollIntervalMs;
}

void SpeechFeeder::QueryAnswered(uint64_t startedMs, std::optional<int32_t> reached) {
    lastQueryArrivesMs_ = lineFreeMs_ = std::max(lineFreeMs_, startedMs) + LineTimeMs(kQueryBytes);
    followUpDue_ = false;
    if (startedMs < guardMs_) return;
    if (!lateAnswersTaken_) {
        lateAnswersTaken_ = true;
        followUpDue_ = true;
        return;
    }
    if (!reached || pending_.empty()) return;
    // Marks pending are numbered one after the other, so the answer can only
    // lie between the last mark reached and the last one sent.
    const int64_t lastReached = int64_t{pending_.front().number} - 1;
    if (*reached < lastReached || *reached > int64_t{pending_.back().number}) {
        if (!impossibleAnswerSeen_) impossibleAnswer_ = *reached;
        impossibleAnswerSeen_ = true;
        return;
    }
    bool moved = false;
    while (!pending_.empty() && int64_t{pending_.front().number} <= *reached) {
        wordsSpoken_ = pending_.front().wordsThrough;
        charactersSpoken_ = pending_.front().charactersThrough;
        pending_.pop_front();
        moved = true;
    }
    if (moved) RestartDeadline(startedMs);
}

std::optional<int32_t> SpeechFeeder::TakeImpossibleAnswer() {
    std::optional<int32_t> answer = impossibleAnswer_;
    impossibleAnswer_.reset();
    return answer;
}

}  // namespace cli
