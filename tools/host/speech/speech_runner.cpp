#include "speech/speech_runner.h"

namespace host::c_api {

namespace {

using std::chrono::milliseconds;

// Text sent ahead of the last place the device reported: enough to keep it
// talking between two answers, little enough that the driver's write, which
// a stop must wait for, stays short.
constexpr size_t kAheadBytes = 240;
// The session's own pace of position queries while marks are pending.
constexpr uint64_t kQueryIntervalMs = 15;

uint64_t Ms(SpeechRunner::Clock::time_point at) {
    return static_cast<uint64_t>(std::chrono::duration_cast<milliseconds>(at.time_since_epoch()).count());
}

SpeechRunner::Clock::time_point AtMs(uint64_t ms) { return SpeechRunner::Clock::time_point(milliseconds(ms)); }

}  // namespace

void SpeechRunner::Add(uint64_t generation, std::vector<SpeechPiece> pieces) {
    for (SpeechPiece& piece : pieces) pieces_.push_back({std::move(piece), generation, 0});
}

void SpeechRunner::Silence() {
    if (sent_ == 0) return;  // every piece sent has been reached: the device is silent
    synthesizer_.StopSpeech();
    writer_.Stopped(lastReachedSerial_);
    tracker_.reset();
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

bool SpeechRunner::Send(Entry& entry) {
    if (!tracker_) {
        tracker_.emplace(trackerSettings_);
        marksReached_ = 0;
    }
    const std::optional<uint32_t> number = tracker_->MayMark(1);
    if (!number) return false;
    entry.serial = ++serial_;
    MarkedWrite write;
    write.characters = entry.piece.textBytes;
    write.firstMark = *number;
    write.marksAfter = {entry.piece.textBytes};
    const std::string indexCommand = synthesizer_.IndexCommand(static_cast<uint16_t>(*number));
    for (const std::string& text : writer_.Render(entry.piece, entry.serial, indexCommand)) {
        synthesizer_.Speak(text);
        write.bytes += text.size();
    }
    const uint64_t nowMs = Ms(now_());
    if (sent_ == 0 && tracker_->AllReached()) lastQueryEndedMs_ = nowMs;
    tracker_->Sent(write, nowMs);
    ++sent_;
    bytesAhead_ += entry.piece.textBytes;
    return true;
}

void SpeechRunner::Feed(Clock::time_point now) {
    while (sent_ < pieces_.size() && now >= breakUntil_) {
        if (sent_ > 0 && (bytesAhead_ >= kAheadBytes || pieces_[sent_ - 1].piece.breakMs != 0)) return;
        if (!Send(pieces_[sent_])) return;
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
    const uint64_t startedMs = Ms(now);
    const std::optional<int32_t> reached = synthesizer_.QueryReachedIndex();
    lastQueryEndedMs_ = Ms(now_());
    if (tracker_->QueryAnswered(startedMs, lastQueryEndedMs_, reached) == Answer::Believed) {
        const uint64_t count = tracker_->MarksReached() - marksReached_;
        marksReached_ = tracker_->MarksReached();
        Reached(static_cast<size_t>(count), AtMs(lastQueryEndedMs_));
    }
    const Stall stall = tracker_->StallAt(lastQueryEndedMs_);
    if (stall == Stall::None) return;
    Stop();
    events_.DeviceLost(stall == Stall::Silent ? "the synthesizer has stopped answering"
                                              : "the synthesizer has stopped speaking: it reaches no mark");
}

std::optional<SpeechRunner::Clock::time_point> SpeechRunner::Run(Clock::time_point now) {
    if (paused_) return std::nullopt;
    Feed(now);
    if (sent_ > 0 && Ms(now) >= tracker_->NextQueryMs(lastQueryEndedMs_, lastQueryEndedMs_ + kQueryIntervalMs)) {
        Ask(now);
        Feed(now_());
    }
    if (sent_ > 0) return AtMs(tracker_->NextQueryMs(lastQueryEndedMs_, lastQueryEndedMs_ + kQueryIntervalMs));
    if (!pieces_.empty()) return breakUntil_;
    return std::nullopt;
}

}  // namespace host::c_api
