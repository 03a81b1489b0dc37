#include "speech/speech_runner.h"

#include <algorithm>
#include <utility>

namespace host::speech {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr uint64_t kBitsPerByte = 10;  // start, eight data bits, stop
// A position query, and the device's answer to it.
constexpr uint64_t kQueryBytes = 5;
constexpr uint64_t kAnswerBytes = 4;
// What the device and the wake-up may add to a query's answer on top of the
// line's time: a placed query starts this much before the latest moment
// whose answer the driver still reads at the tick.
constexpr microseconds kAnswerMargin{3000};
// The longest wait between two queries while speech is on the device, so
// that a device that went silent is noticed: then the line's own pace, as a
// share of it, where the line is slow.
constexpr milliseconds kLongestQueryWait{1000};
constexpr uint64_t kLongestWaitShareOfLine = 50;  // a query in 50 query times
// Overdue queries double their wait, up to 2^this ticks.
constexpr unsigned kMostDoublings = 6;

uint64_t Ms(SpeechRunner::Clock::time_point at) {
    return static_cast<uint64_t>(std::chrono::duration_cast<milliseconds>(at.time_since_epoch()).count());
}

SpeechRunner::Clock::time_point AtMs(uint64_t ms) { return SpeechRunner::Clock::time_point(milliseconds(ms)); }

// What the pace counts a piece as: its text, and a character's time for the
// pause after it.
double UsualSecondsOf(const SpeechPiece& piece) {
    double usual = 0;
    for (const SpeechText& text : piece.texts) usual += SpeechPace::UsualSeconds(text.text.size(), text.settings.speed);
    if (!piece.texts.empty()) usual += SpeechPace::UsualSeconds(1, piece.texts.back().settings.speed);
    return usual;
}

}  // namespace

SpeechRunner::SpeechRunner(Synthesizer& synthesizer, RunnerEvents& events, RunnerOptions options)
    : synthesizer_(synthesizer), writer_(synthesizer), events_(events), options_(std::move(options)) {
    trackerSettings_.silenceLimitMs = options_.silenceLimitMs;
}

uint64_t SpeechRunner::LineMs(uint64_t bytes) const {
    return bytes * kBitsPerByte * 1000 / trackerSettings_.bitsPerSecond;
}

void SpeechRunner::Opened(uint32_t bitsPerSecond) {
    trackerSettings_.bitsPerSecond = bitsPerSecond == 0 ? 9600 : bitsPerSecond;
    Closed();
}

void SpeechRunner::Closed() {
    tracker_.reset();
    writer_.Forget();
    sent_ = 0;
    bytesAhead_ = 0;
    breakUntil_ = {};
}

void SpeechRunner::Add(std::vector<SpeechPiece> pieces) {
    for (SpeechPiece& piece : pieces) pieces_.push_back({std::move(piece), 0, 0});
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
    TakeAll();
    paused_ = false;
}

void SpeechRunner::Pause() {
    Silence();
    paused_ = true;
}

std::vector<SpeechPiece> SpeechRunner::TakeAll() {
    Silence();
    std::vector<SpeechPiece> taken;
    for (Entry& entry : pieces_) taken.push_back(std::move(entry.piece));
    pieces_.clear();
    breakUntil_ = {};
    lastBegun_ = 0;
    ++epoch_;
    return taken;
}

std::vector<SpeechPiece> SpeechRunner::TakeCurrentSequence() {
    Silence();
    std::vector<SpeechPiece> taken;
    const uint64_t sequence = pieces_.empty() ? 0 : pieces_.front().piece.sequence;
    while (!pieces_.empty() && pieces_.front().piece.sequence == sequence) {
        taken.push_back(std::move(pieces_.front().piece));
        pieces_.pop_front();
    }
    breakUntil_ = {};
    ++epoch_;
    return taken;
}

Stall SpeechRunner::TakeStall() { return std::exchange(stall_, Stall::None); }

void SpeechRunner::Wrote(size_t bytes, uint64_t characters, uint32_t mark, Clock::time_point at, double usualBefore) {
    MarkedWrite write;
    write.bytes = bytes;
    write.characters = characters;
    write.firstMark = mark;
    write.marksAfter = {characters};
    if (sent_ == 0) {
        // Speech from silence: the pace starts again, and so do the queries.
        pace_.Start(usualBefore, at);
        lastQueryEnded_ = notReachedAt_ = at;
        overdue_ = 0;
    }
    tracker_->Sent(write, Ms(at));
    ++sent_;
}

void SpeechRunner::Establish(const VoiceSettings& wanted) {
    if (!tracker_) {
        tracker_.emplace(trackerSettings_);
        marksReached_ = 0;
    }
    const std::optional<uint32_t> number = tracker_->MayMark(1);
    const uint64_t serial = ++serial_;
    size_t bytes = writer_.Establish(wanted, serial);
    if (bytes == 0 || !number) return;
    // Followed by a mark of its own, so that a stop before the device took
    // the settings is known to have dropped them.
    const std::string index = synthesizer_.IndexCommand(static_cast<uint16_t>(*number));
    synthesizer_.Speak(index);
    bytes += index.size();
    Entry entry{SpeechPiece{}, serial, usualSent_};
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(sent_), std::move(entry));
    Wrote(bytes, 0, *number, options_.now(), usualSent_);
}

bool SpeechRunner::Send(Entry& entry) {
    if (!tracker_) {
        tracker_.emplace(trackerSettings_);
        marksReached_ = 0;
    }
    const std::optional<uint32_t> number = tracker_->MayMark(1);
    if (!number) return false;
    entry.serial = ++serial_;
    const uint64_t sequence = entry.piece.sequence;
    if (sequence != 0 && sequence != lastBegun_) {
        lastBegun_ = sequence;
        pending_.push_back({Event::Kind::Begun, sequence, 0});
    }
    const size_t bytes =
        writer_.Write(entry.piece, entry.serial, synthesizer_.IndexCommand(static_cast<uint16_t>(*number)));
    const Clock::time_point at = options_.now();
    const uint64_t characters = entry.piece.textBytes;
    const double before = usualSent_;
    usualSent_ += UsualSecondsOf(entry.piece);
    entry.usualThrough = usualSent_;
    Wrote(bytes, characters, *number, at, before);
    bytesAhead_ += entry.piece.textBytes;
    return true;
}

void SpeechRunner::Feed(Clock::time_point now) {
    while (sent_ < pieces_.size() && now >= breakUntil_) {
        if (sent_ > 0 && (bytesAhead_ >= options_.aheadBytes || pieces_[sent_ - 1].piece.breakMs != 0)) return;
        if (!Send(pieces_[sent_])) return;
    }
}

void SpeechRunner::Reached(size_t count, Clock::time_point notBefore, Clock::time_point by) {
    for (size_t i = 0; i < count && !pieces_.empty(); ++i) {
        Entry entry = std::move(pieces_.front());
        pieces_.pop_front();
        --sent_;
        bytesAhead_ -= entry.piece.textBytes;
        lastReachedSerial_ = entry.serial;
        pace_.Reached(entry.usualThrough, notBefore, by);
        if (entry.piece.breakMs != 0) breakUntil_ = by + milliseconds(entry.piece.breakMs);
        const uint64_t sequence = entry.piece.sequence;
        for (const uint32_t mark : entry.piece.marks) pending_.push_back({Event::Kind::Mark, sequence, mark});
        if (entry.piece.endsSequence) pending_.push_back({Event::Kind::Done, sequence, 0});
    }
}

void SpeechRunner::Ask() {
    const Clock::time_point started = options_.now();
    // The device answers for the moment the query reaches it, behind what
    // is on the line.
    const Clock::time_point arrives = AtMs(std::max(tracker_->LineFreeMs(), Ms(started)) + LineMs(kQueryBytes));
    const Entry& due = pieces_.front();
    const bool overdue = arrives > pace_.ExpectedAt(due.usualThrough) + pace_.Uncertainty(due.usualThrough);
    const std::optional<int32_t> reached = synthesizer_.QueryReachedIndex();
    lastQueryEnded_ = options_.now();
    size_t count = 0;
    if (tracker_->QueryAnswered(Ms(started), Ms(lastQueryEnded_), reached) == Answer::Believed) {
        count = static_cast<size_t>(tracker_->MarksReached() - marksReached_);
        marksReached_ = tracker_->MarksReached();
        if (count > 0) Reached(count, notReachedAt_, arrives);
        notReachedAt_ = arrives;
    }
    overdue_ = count > 0 ? 0 : overdue ? std::min(overdue_ + 1, kMostDoublings) : overdue_;
    stall_ = tracker_->StallAt(Ms(lastQueryEnded_));
}

SpeechRunner::Clock::time_point SpeechRunner::Placed(Clock::time_point at) const {
    const uint64_t lineFreeMs = tracker_->LineFreeMs();
    const uint64_t aheadUs = lineFreeMs > Ms(at) ? (lineFreeMs - Ms(at)) * 1000 : 0;
    const microseconds answer(aheadUs + (kQueryBytes + kAnswerBytes) * kBitsPerByte * 1000000 /
                                            trackerSettings_.bitsPerSecond);
    const Clock::duration delay = std::chrono::duration_cast<Clock::duration>(answer + kAnswerMargin);
    // An answer slower than a tick is read by a later query, wherever this
    // one starts.
    if (delay >= std::chrono::duration_cast<Clock::duration>(DriverTick::kStep)) return at;
    return tick_.NextAfter(at + delay) - delay;
}

SpeechRunner::Clock::time_point SpeechRunner::NextQuery() const {
    const Entry& due = pieces_.front();
    const Clock::time_point expected = pace_.ExpectedAt(due.usualThrough);
    const Clock::duration uncertainty = pace_.Uncertainty(due.usualThrough);
    // Marks and the end are what the host waits for, and a break's silence
    // counts from its reach: those are chased from the earliest the pace
    // allows, one query a tick. A piece of the engine's own only frees room
    // for more text, which can wait until the pace is sure.
    const bool awaited = !due.piece.marks.empty() || due.piece.endsSequence || due.piece.breakMs != 0;
    Clock::time_point paced = awaited ? expected - uncertainty : expected + uncertainty;
    if (overdue_ > 0) {
        paced = lastQueryEnded_ + std::chrono::duration_cast<Clock::duration>(DriverTick::kStep) * (1u << overdue_);
    }
    const milliseconds longest =
        std::max<milliseconds>(kLongestQueryWait, milliseconds(LineMs(kQueryBytes) * kLongestWaitShareOfLine));
    paced = std::min(paced, lastQueryEnded_ + longest);
    const uint64_t allowedMs = tracker_->NextQueryMs(Ms(lastQueryEnded_), Ms(std::max(paced, lastQueryEnded_)));
    return Placed(std::max(AtMs(allowedMs), paced));
}

void SpeechRunner::Deliver(std::vector<Event> events) {
    const uint64_t epoch = epoch_;
    for (const Event& event : events) {
        if (epoch_ != epoch) return;  // a stop from the listener ends them
        switch (event.kind) {
            case Event::Kind::Begun: events_.Begun(event.sequence); break;
            case Event::Kind::Mark: events_.MarkReached(event.sequence, event.mark); break;
            case Event::Kind::Done: events_.Done(event.sequence); break;
        }
    }
}

std::optional<SpeechRunner::Clock::time_point> SpeechRunner::Run(Clock::time_point now) {
    if (!paused_) {
        Feed(now);
        if (sent_ > 0 && now >= NextQuery()) {
            Ask();
            if (stall_ == Stall::None) Feed(options_.now());
        }
    }
    Deliver(std::exchange(pending_, {}));
    if (stall_ != Stall::None) return options_.now();
    if (paused_) return std::nullopt;
    if (sent_ > 0) return NextQuery();
    if (!pieces_.empty()) return breakUntil_;
    return std::nullopt;
}

}  // namespace host::speech
