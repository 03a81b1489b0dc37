#include "speech_feeder.h"

namespace cli {

namespace {
// Between two position queries while the device speaks.
constexpr uint64_t kPollIntervalMs = 50;
}  // namespace

SpeechFeeder::SpeechFeeder(FeedSettings settings, bool marks)
    : settings_(settings), marks_(marks), tracker_(settings.marks) {}

std::optional<uint32_t> SpeechFeeder::MayGo(const Clause& clause) {
    if (!marks_) return 0;
    const uint64_t queued = WordsQueued();
    if (queued <= settings_.wordsForceSpeak) draining_ = false;
    if (queued > 0) {
        if (draining_) return std::nullopt;
        if (queued + clause.words.size() > settings_.wordsCapacity) {
            draining_ = true;
            return std::nullopt;
        }
    }
    return tracker_.MayMark(clause.marksAfter.size());
}

void SpeechFeeder::Sent(const Clause& clause, uint32_t firstMark, size_t bytes, uint64_t nowMs) {
    host::MarkedWrite write{bytes, 0, firstMark, {}};
    auto mark = clause.marksAfter.begin();
    for (size_t word = 0; word < clause.words.size(); ++word) {
        ++wordsSent_;
        write.characters += clause.words[word].size() + 1;
        if (marks_ && mark != clause.marksAfter.end() && *mark == word) {
            write.marksAfter.push_back(write.characters);
            wordsThroughMark_.push_back(wordsSent_);
            ++mark;
        }
    }
    if (marks_) tracker_.Sent(write, nowMs);
}

uint64_t SpeechFeeder::NextQueryMs(uint64_t lastQueryEndedMs) const {
    return tracker_.NextQueryMs(lastQueryEndedMs, lastQueryEndedMs + kPollIntervalMs);
}

void SpeechFeeder::QueryAnswered(uint64_t startedMs, uint64_t endedMs, std::optional<int32_t> reached) {
    if (tracker_.QueryAnswered(startedMs, endedMs, reached) != host::Answer::Believed) return;
    while (wordsThroughMark_.size() > tracker_.MarksPending()) {
        wordsSpoken_ = wordsThroughMark_.front();
        wordsThroughMark_.pop_front();
    }
}

}  // namespace cli
