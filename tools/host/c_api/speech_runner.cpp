#include "speech_runner.h"

#include "reached_index.h"

namespace host::c_api {

namespace {

using std::chrono::milliseconds;

// Text sent ahead of the last place the device reported: enough to keep it
// talking between two answers, little enough that the driver's write, which
// a stop must wait for, stays short.
constexpr size_t kAheadBytes = 240;
constexpr milliseconds kQueryInterval{15};
// A device that answers no position query for this long is taken for gone.
constexpr milliseconds kSilenceLimit{3000};
// Index commands carry 16 bits, and 0 is the driver's "no mark sent".
constexpr int32_t kLastIndexNumber = 65535;

}  // namespace

void SpeechRunner::Add(uint64_t generation, std::vector<SpeechPiece> pieces) {
    for (SpeechPiece& piece : pieces) pieces_.push_back({std::move(piece), generation, 0, 0});
}

void SpeechRunner::Silence() {
    if (sent_ == 0) return;  // every piece sent has been reached: the device is silent
    driver_.StopSpeech();
    writer_.Stopped(lastReachedSerial_);
    sent_ = 0;
    bytesAhead_ = 0;
}

void SpeechRunner::Stop() {
    Silence();
    pieces_.clear();
    breakUntil_ = {};
}

void SpeechRunner::Pause() {
    Silence();
    paused_ = true;
}

void SpeechRunner::Send(Entry& entry, Clock::time_point now) {
    lastNumber_ = lastNumber_ % kLastIndexNumber + 1;
    entry.number = lastNumber_;
    entry.serial = ++serial_;
    for (const std::string& text :
         writer_.Render(entry.piece, entry.serial, driver_.IndexCommand(static_cast<uint32_t>(entry.number)))) {
        driver_.Speak(text);
    }
    if (sent_ == 0) {
        lastAnswer_ = now;
        nextQuery_ = now + kQueryInterval;
    }
    ++sent_;
    bytesAhead_ += entry.piece.textBytes;
    answerMayBeStale_ = true;
}

void SpeechRunner::Feed(Clock::time_point now) {
    while (sent_ < pieces_.size() && now >= breakUntil_) {
        if (sent_ > 0 && (bytesAhead_ >= kAheadBytes || pieces_[sent_ - 1].piece.breakMs != 0)) return;
        Send(pieces_[sent_], now);
    }
}

void SpeechRunner::Reached(size_t count, Clock::time_point now) {
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = std::move(pieces_.front());
        pieces_.pop_front();
        --sent_;
        bytesAhead_ -= entry.piece.textBytes;
        lastReachedSerial_ = entry.serial;
        if (entry.piece.breakMs != 0) breakUntil_ = now + milliseconds(entry.piece.breakMs);
        for (uint32_t mark : entry.piece.marks) events_.MarkReached(entry.generation, mark);
        if (entry.piece.endsSequence && pieces_.empty()) events_.SequenceDone(entry.generation);
    }
}

void SpeechRunner::Ask(Clock::time_point now) {
    const std::optional<int32_t> answer = QueryReachedIndex(driver_);
    const Clock::time_point after = Clock::now();
    nextQuery_ = after + kQueryInterval;
    if (!answer) {
        if (after - lastAnswer_ < kSilenceLimit) return;
        Stop();
        events_.DeviceLost("the synthesizer has not answered for " + std::to_string(kSilenceLimit.count()) + " ms");
        return;
    }
    lastAnswer_ = after;
    // The first answer after a write may have left the device before the
    // write's marks arrived, and would count them as spoken.
    if (answerMayBeStale_) {
        answerMayBeStale_ = false;
        return;
    }
    // The driver reports the last number sent less the marks still pending.
    const int64_t pending = static_cast<int64_t>(lastNumber_) - *answer;
    if (pending < 0 || pending > static_cast<int64_t>(sent_)) return;  // no answer about these pieces
    Reached(sent_ - static_cast<size_t>(pending), now);
}

std::optional<SpeechRunner::Clock::time_point> SpeechRunner::Run(Clock::time_point now) {
    if (paused_) return std::nullopt;
    Feed(now);
    if (sent_ > 0 && now >= nextQuery_) {
        Ask(now);
        Feed(Clock::now());
    }
    if (sent_ > 0) return nextQuery_;
    if (!pieces_.empty()) return breakUntil_;
    return std::nullopt;
}

}  // namespace host::c_api
