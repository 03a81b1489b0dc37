// The one speaking engine: every host speaks through it. It owns the device
// while it is open (through the driver, behind host::Synthesizer), writes
// each sequence given to it, follows the device with position queries and
// tells the host's listener what the device has reached.
//
// Single-threaded and stepped: the host owns the loop. Whoever holds the
// driver (a session's thread, a speaking thread, a server's main loop, a
// speak call) makes every call, and calls Run again no later than when it
// last asked; nothing happens between calls. Events come from inside the
// calls, on that thread.
//
// What the device holds is known and only what the next text needs is sent:
// a sequence's own settings end with it, but the device is put back only when
// later text wants the session's again. The session's settings are written
// at Open; a setting changed afterwards goes out in front of the next text
// that needs it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "driver/synthesizer.h"
#include "speech/sequence.h"
#include "speech/voice_settings.h"

namespace host::speech {

using Clock = std::chrono::steady_clock;

// What the engine tells its host. Called from inside the engine's calls;
// a listener may give, stop, pause or set from inside them, but must not
// destroy the engine.
class Listener {
public:
    // The first of the sequence has gone to the device.
    virtual void SequenceBegun(uint64_t /*sequence*/) {}
    // The device has spoken up to the host's mark `mark` of `sequence`.
    virtual void MarkReached(uint64_t sequence, uint32_t mark) = 0;
    // The device has spoken the last of `sequence`.
    virtual void SequenceDone(uint64_t sequence) = 0;
    // `sequence` cannot be spoken (why: one line): the device answers but
    // reaches no mark (what follows goes on), or the sequence was given while
    // the device is lost and the engine does not hold speech. `marks` are its
    // marks not reported yet, in order, for a host that reports them as if
    // spoken.
    virtual void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) = 0;
    // The device went away or stopped answering (why: one line). Told once
    // a loss; the port is closed and looked for again (see Run). Without
    // EngineOptions::holdWhileLost everything given is dropped with it.
    virtual void DeviceLost(const std::string& why) = 0;
    // The device answers again after a loss, its session settings written.
    virtual void DeviceBack(const std::string& /*port*/) {}

protected:
    ~Listener() = default;
};

struct EngineOptions {
    // While the device is lost: true, sequences given and those not spoken
    // yet wait for it to come back (the one it was in goes again from its
    // last mark reached); false, those not spoken are dropped with the loss,
    // and a sequence given looks for the device at once where the re-open
    // rule allows, and is dropped (SequenceDropped) when it is not back.
    bool holdWhileLost = false;
    // A device that gives no answer for this long, on top of the time the
    // line needs for what is on it both ways, is taken to be gone.
    uint64_t silenceLimitMs = 3000;
    // Longer text is cut into pieces of at most this many bytes, at a space
    // where there is one, each followed by an index mark of the engine's own.
    size_t pieceBytes = 120;
    // Text sent ahead of the last place the device reported: enough to keep
    // it talking, little enough that a pause or a stop waits on no long write.
    size_t aheadBytes = 240;
    // The clock; a test may set it. The driver's tick is taken to move with
    // it (see driver_tick.h).
    std::function<Clock::time_point()> now = Clock::now;
};

enum class OpenFault {
    Port,      // the port cannot be opened: the message names the cause
    NoAnswer,  // the port opened, but nothing answered as the synthesizer
};

struct OpenProblem : Problem {
    OpenProblem(OpenFault fault, std::string message) : Problem{std::move(message)}, fault(fault) {}
    OpenFault fault;
};

// Opened: a note for the host to pass on (such as a language list lost on a
// slow line), else empty.
using OpenResult = Result<std::string, OpenProblem>;

class Engine {
public:
    Engine(Synthesizer& synthesizer, Listener& listener, EngineOptions options = {});
    // Silences the device and closes the port, with no events.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens `port` (a port description such as "/dev/ttyUSB0:9600,n,8,1")
    // with the driver loaded, checks that the synthesizer answers, reads
    // what it offers, and writes the session's settings before it returns,
    // their bytes through the line: at the first Open StartingSettings of
    // what the device offers, at a later one those in force. Closes first
    // what is open.
    OpenResult Open(const std::string& port);
    // Silences the device, drops everything (no events) and closes the port.
    void Close();
    bool IsOpen() const;
    // As given to Open.
    const std::string& Port() const;
    // What the device offers, read at the last Open that succeeded.
    const DeviceProfile& Profile() const;

    // The session's settings: what a sequence starts from. Set takes effect
    // from the next sequence given; the device gets them in front of the
    // text that needs them. Names are those the device lists
    // (a language may be a code), numbers within its ranges; a name it
    // lacks leaves that setting as it was. A voice brings its own speed,
    // pitch and volume: use WithVoice to choose one.
    const VoiceSettings& Settings() const;
    void SetSettings(const VoiceSettings& settings);

    // Queues `sequence` behind what is given already.
    void Give(Sequence sequence);
    // Silences the device at once and drops everything given, held or
    // paused, with no events; ends a pause.
    void Stop();
    // Silences the device at once and keeps what it had not spoken; sequences
    // given meanwhile wait. Resume goes on from the last mark the device
    // reached (its own or the host's), which may say again what followed it.
    void Pause();
    void Resume();
    bool Paused() const;
    // Nothing given is left to speak (nor held).
    bool Idle() const;

    // Writes and asks what is due at `now`, looks for a lost device again
    // when the re-open rule allows (reopen_rule.h); when to be called again,
    // nothing while there is nothing to do until the host gives, stops or
    // resumes.
    std::optional<Clock::time_point> Run(Clock::time_point now);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::speech
