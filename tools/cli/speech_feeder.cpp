#include "speech_feeder.h"

namespace cli {

namespace {
// What a device may take to answer a query that reached it, on top of the
// time the bytes ahead of it take on the line.
constexpr uint64_t kAnswerAllowanceMs = 100;
constexpr uint64_t kBitsPerByte = 10;  // start, eight data bits, stop
}  // namespace

SpeechFeeder::SpeechFeeder(const std::vector<std::string>& words, std::vector<Clause> clauses, FeedSettings settings,
                           bool marks)
    : clauses_(std::move(clauses)), settings_(settings), marks_(marks) {
    wordLengths_.reserve(words.size());
    for (const std::string& word : words) wordLengths_.push_back(word.size());
    if (settings_.bitsPerSecond == 0) settings_.bitsPerSecond = 9600;
}

std::optional<Batch> SpeechFeeder::Next() {
    if (nextClause_ == clauses_.size()) return std::nullopt;
    if (!marks_) return Batch{nextClause_, 0};
    const Clause& clause = clauses_[nextClause_];
    const size_t marks = clause.marksAfter.size();
    const size_t queued = WordsQueued();
    if (queued <= settings_.wordsForceSpeak) draining_ = false;
    if (queued > 0) {
        if (draining_) return std::nullopt;
        if (queued + clause.wordCount > settings_.wordsCapacity) {
            draining_ = true;
            return std::nullopt;
        }
        if (pending_.size() + marks > static_cast<size_t>(kMostMarksPending)) return std::nullopt;
    }
    uint32_t first = nextMark_;
    if (uint64_t{first} + marks - 1 > settings_.lastMarkNumber) {
        // Numbers start again from 1 only once nothing is pending, so that no
        // number can stand for two marks at once.
        if (!pending_.empty()) return std::nullopt;
        first = 1;
    }
    return Batch{nextClause_, first};
}

void SpeechFeeder::Sent(const Batch& batch, size_t bytes, uint64_t nowMs) {
    const Clause& clause = clauses_[batch.clause];
    uint32_t number = batch.firstMark;
    auto mark = clause.marksAfter.begin();
    for (size_t word = clause.firstWord; word < clause.firstWord + clause.wordCount; ++word) {
        ++wordsSent_;
        charactersSent_ += wordLengths_[word] + 1;
        if (mark != clause.marksAfter.end() && *mark == word) {
            pending_.push_back({number++, wordsSent_, charactersSent_});
            ++mark;
        }
    }
    if (marks_) {
        nextMark_ = number;
        if (!clause.marksAfter.empty()) {
            guardMs_ = nowMs + kAnswerAllowanceMs + bytes * kBitsPerByte * 1000 / settings_.bitsPerSecond;
            lateAnswersTaken_ = false;
        }
        RestartDeadline(nowMs);
    }
    ++nextClause_;
}

void SpeechFeeder::QueryAnswered(uint64_t startedMs, std::optional<int32_t> reached) {
    if (startedMs < guardMs_) return;
    if (!lateAnswersTaken_) {
        lateAnswersTaken_ = true;
        return;
    }
    if (!reached) return;
    bool moved = false;
    while (!pending_.empty() && int64_t{pending_.front().number} <= *reached) {
        wordsSpoken_ = pending_.front().wordsThrough;
        charactersSpoken_ = pending_.front().charactersThrough;
        pending_.pop_front();
        moved = true;
    }
    if (moved) RestartDeadline(startedMs);
}

}  // namespace cli
