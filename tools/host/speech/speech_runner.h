// The engine's speech: feeds planned pieces to the driver a little ahead of
// the device, asks how far the device has got when the pace says something
// is due, and reports each piece's marks as the device reaches its end.
// Every call may call the driver.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "driver/synthesizer.h"
#include "speech/driver_tick.h"
#include "speech/mark_tracker.h"
#include "speech/piece_writer.h"
#include "speech/sequence_plan.h"
#include "speech/speech_pace.h"

namespace host::speech {

// What the runner tells the engine, from inside Run.
class RunnerEvents {
public:
    virtual void Begun(uint64_t sequence) = 0;
    virtual void MarkReached(uint64_t sequence, uint32_t mark) = 0;
    virtual void Done(uint64_t sequence) = 0;

protected:
    ~RunnerEvents() = default;
};

struct RunnerOptions {
    uint64_t silenceLimitMs = 3000;
    size_t aheadBytes = 240;
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

class SpeechRunner {
public:
    using Clock = std::chrono::steady_clock;

    SpeechRunner(Synthesizer& synthesizer, RunnerEvents& events, RunnerOptions options);

    // A port at `bitsPerSecond` was opened: the device holds nothing known
    // and is silent. What was given and not reached stays, to go again
    // from the start of the piece the device was in.
    void Opened(uint32_t bitsPerSecond);
    // The port was closed; what was given and not reached stays.
    void Closed();
    // Speaks what gives the device `wanted` where it may hold another.
    void Establish(const VoiceSettings& wanted);

    void Add(std::vector<SpeechPiece> pieces);
    // Pieces given and not sent yet.
    size_t Unsent() const { return pieces_.size() - sent_; }
    bool Idle() const { return pieces_.empty(); }

    // Silences the device and drops everything.
    void Stop();
    // Silences the device and keeps what it had not reached.
    void Pause();
    void Resume() { paused_ = false; }
    bool Paused() const { return paused_; }
    // Silences the device and hands over every piece not reached, in order.
    std::vector<SpeechPiece> TakeAll();
    // Silences the device and hands over the pieces of the sequence it is in;
    // what follows goes again.
    std::vector<SpeechPiece> TakeCurrentSequence();

    // Sends and asks what is due at `now`; when to be called again, nothing
    // while there is nothing to do.
    std::optional<Clock::time_point> Run(Clock::time_point now);
    // Whether the device has stopped answering or speaking, once.
    Stall TakeStall();

private:
    struct Entry {
        SpeechPiece piece;
        uint64_t serial = 0;     // with the writer, while sent
        double usualThrough = 0;  // the pace's point at its end
    };
    struct Event {
        enum class Kind { Begun, Mark, Done } kind;
        uint64_t sequence;
        uint32_t mark;
    };

    void Silence();
    void Feed(Clock::time_point now);
    // False when the tracker cannot number another mark yet.
    bool Send(Entry& entry);
    // A write of `characters` ending in mark `mark` went at `at`; before it
    // the pace stood at `usualBefore`.
    void Wrote(size_t bytes, uint64_t characters, uint32_t mark, Clock::time_point at, double usualBefore);
    void Ask();
    void Reached(size_t count, Clock::time_point notBefore, Clock::time_point by);
    // When the next query is to start, and where it is placed on the tick.
    Clock::time_point NextQuery() const;
    Clock::time_point Placed(Clock::time_point at) const;
    uint64_t LineMs(uint64_t bytes) const;
    void Deliver(std::vector<Event> events);

    Synthesizer& synthesizer_;
    PieceWriter writer_;
    RunnerEvents& events_;
    const RunnerOptions options_;
    const DriverTick tick_;
    MarkTrackerSettings trackerSettings_;
    // From silence: a new one after every stop.
    std::optional<MarkTracker> tracker_;
    uint64_t marksReached_ = 0;  // as the tracker counts them
    SpeechPace pace_;
    double usualSent_ = 0;  // the pace's point at the end of what was sent

    std::deque<Entry> pieces_;  // not reached yet, in order; the first sent_ of them sent
    size_t sent_ = 0;
    size_t bytesAhead_ = 0;
    uint64_t serial_ = 0;
    uint64_t lastReachedSerial_ = 0;
    uint64_t lastBegun_ = 0;
    bool paused_ = false;
    Clock::time_point breakUntil_;
    // Queries: when the last ended, and when the last that found the first
    // piece not reached yet reached the device.
    Clock::time_point lastQueryEnded_;
    Clock::time_point notReachedAt_;
    // Queries in a row that found the piece due not reached past the time the
    // pace allowed for it: each doubles the wait for the next.
    unsigned overdue_ = 0;
    Stall stall_ = Stall::None;
    std::vector<Event> pending_;  // delivered at the end of Run
    // Counts stops, so that events a stop overtook are not delivered.
    uint64_t epoch_ = 0;
};

}  // namespace host::speech
