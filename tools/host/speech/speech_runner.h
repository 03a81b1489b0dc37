// The session thread's speech: feeds planned pieces to the driver a little
// ahead of the device, asks how far the device has got, and reports each
// piece's marks as the device reaches its end, and done after the last. Used
// on that thread only: every call may call the driver.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "speech/mark_tracker.h"
#include "speech/piece_writer.h"
#include "speech/sequence_plan.h"
#include "driver/synthesizer.h"

namespace host::c_api {

// Where the runner's events go. `generation` is the one the speech was
// given with, so that the receiver can drop what a stop has overtaken.
class SpeechEvents {
public:
    virtual void MarkReached(uint64_t generation, uint32_t mark) = 0;
    virtual void SequenceDone(uint64_t generation) = 0;
    virtual void DeviceLost(const std::string& message) = 0;

protected:
    ~SpeechEvents() = default;
};

class SpeechRunner {
public:
    using Clock = std::chrono::steady_clock;

    using Now = std::function<Clock::time_point()>;

    // `bitsPerSecond`: the line's speed, for how long its answers can take;
    // `now` the clock, which a test may set.
    SpeechRunner(Synthesizer& synthesizer, uint32_t bitsPerSecond, SpeechEvents& events, Now now = Clock::now)
        : synthesizer_(synthesizer), writer_(synthesizer), events_(events), now_(std::move(now)) {
        trackerSettings_.bitsPerSecond = bitsPerSecond;
    }

    void Add(uint64_t generation, std::vector<SpeechPiece> pieces);
    // Silences the device and drops everything.
    void Stop();
    // Silences the device and keeps what it had not reached, to be given
    // again from the start of the piece it was in.
    void Pause();
    void Resume() { paused_ = false; }
    // The device may hold any settings: a new port, or back after a loss.
    void ForgetDevice() { writer_.Forget(); }

    // Sends and asks what is due at `now`; when to be called again, nothing
    // while there is nothing to do.
    std::optional<Clock::time_point> Run(Clock::time_point now);
    bool Idle() const { return pieces_.empty(); }

private:
    struct Entry {
        SpeechPiece piece;
        uint64_t generation = 0;
        uint64_t serial = 0;  // with the writer, while sent
    };

    void Feed(Clock::time_point now);
    // False when the tracker cannot number another mark yet.
    bool Send(Entry& entry);
    void Ask(Clock::time_point now);
    void Reached(size_t count, Clock::time_point now);
    void Silence();

    Synthesizer& synthesizer_;
    PieceWriter writer_;
    SpeechEvents& events_;
    const Now now_;
    MarkTrackerSettings trackerSettings_;
    // From silence: a new one after every stop.
    std::optional<MarkTracker> tracker_;
    uint64_t marksReached_ = 0;  // as the tracker counts them
    uint64_t lastQueryEndedMs_ = 0;

    std::deque<Entry> pieces_;  // not reached yet, in order; the first sent_ of them sent
    size_t sent_ = 0;
    size_t bytesAhead_ = 0;
    uint64_t serial_ = 0;
    uint64_t lastReachedSerial_ = 0;
    bool paused_ = false;
    Clock::time_point breakUntil_;
};

}  // namespace host::c_api
