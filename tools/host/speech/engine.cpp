#include "speech/engine.h"

#include <memory>
#include <thread>
#include <utility>

#include "driver/driver_library.h"
#include "port/device_watch.h"
#include "port/line_speed.h"
#include "port/port_opening.h"
#include "speech/reopen_rule.h"
#include "speech/sequence_plan.h"
#include "speech/speech_runner.h"
#include "text/language_table.h"

namespace host::speech {

namespace {

constexpr uint64_t kBitsPerByte = 10;
// A device whose language list did not come within Open's wait is asked for
// its position once that list has had the line's time to come in: about 64
// bytes of it, and an index command, a query and its answer.
constexpr uint64_t kLateBytes = 64 + 5 + 5 + 4;
constexpr std::chrono::milliseconds kAnswerAllowance{200};
// Attempts at a silent device on a port that may have been replaced unseen:
// one in this many opens the port again (an Open of a silent device waits
// about 2 s), the others ask where the device is.
constexpr unsigned kAsksBetweenOpens = 3;
// Open waits about this long for the list; on a faster line a device that
// gave none has none to give.
constexpr uint64_t kOpenWaitMs = 1000;

uint64_t LineMs(uint64_t bytes, uint32_t bitsPerSecond) {
    return bytes * kBitsPerByte * 1000 / (bitsPerSecond == 0 ? 9600 : bitsPerSecond);
}

}  // namespace

class Engine::Impl final : private RunnerEvents {
public:
    Impl(Synthesizer& synthesizer, Listener& listener, EngineOptions options)
        : synthesizer_(synthesizer),
          listener_(listener),
          options_(std::move(options)),
          runner_(synthesizer, *this, RunnerOptions{options_.silenceLimitMs, options_.aheadBytes, options_.now}) {}

    OpenResult Open(const std::string& port) {
        Close();
        port_ = port;
        OpenResult result = Connect();
        if (!result) {
            Close();
            return result;
        }
        if (!started_) settings_ = StartingSettings(profile_);
        started_ = true;
        runner_.Establish(settings_);
        // Through the line before Open returns, so that the first words do
        // not wait behind them.
        const Clock::duration writing = runner_.LineFreeAt() - options_.now();
        if (writing > Clock::duration::zero()) std::this_thread::sleep_for(writing);
        return result;
    }

    void Close() {
        runner_.Stop();
        if (open_ || silentPort_) synthesizer_.Close();
        watch_.reset();
        open_ = lost_ = silentPort_ = false;
        followUpAt_.reset();
    }

    bool IsOpen() const { return open_; }
    const std::string& Port() const { return port_; }
    const DeviceProfile& Profile() const { return profile_; }
    const VoiceSettings& Settings() const { return settings_; }

    void SetSettings(const VoiceSettings& wanted) {
        if (wanted.voice.empty() || FindVoice(profile_, wanted.voice) != nullptr) {
            const VoiceDefaults* voice = FindVoice(profile_, wanted.voice);
            settings_.voice = voice != nullptr ? voice->name : std::string();
        }
        if (wanted.language.empty()) {
            settings_.language.clear();
        } else if (const auto language = FindDeviceLanguage(wanted.language, profile_.languages)) {
            settings_.language = *language;
        }
        settings_.speed = HeldIn(wanted.speed, profile_.speed);
        settings_.pitch = HeldIn(wanted.pitch, profile_.pitch);
        settings_.volume = HeldIn(wanted.volume, profile_.volume);
    }

    void Give(Sequence sequence) {
        std::vector<SpeechPiece> pieces = PlanSequence(sequence, settings_, profile_, options_.pieceBytes);
        if (!open_ && lost_ && !options_.holdWhileLost && reopen_.Due(options_.now())) Reopen(false);
        if (open_ || (lost_ && options_.holdWhileLost)) return runner_.Add(std::move(pieces));
        Drop(std::move(pieces), lost_ ? loss_ : "the synthesizer's port is not open");
    }

    void Stop() { runner_.Stop(); }

    void Pause() { runner_.Pause(); }
    void Resume() { runner_.Resume(); }
    bool Paused() const { return runner_.Paused(); }
    bool Idle() const { return runner_.Idle(); }

    std::optional<Clock::time_point> Run(Clock::time_point now) {
        if (!open_) {
            // Without holding, the device is looked for when speech comes.
            if (!lost_ || !options_.holdWhileLost) return std::nullopt;
            if (reopen_.Due(now)) Reopen(true);
            if (!open_) return followUpAt_ ? *followUpAt_ : reopen_.NextAt();
        }
        if (watch_ && watch_->Gone()) {
            Lose("the synthesizer's port " + port_ + " has gone away", false);
            return Run(now);
        }
        std::optional<Clock::time_point> next = runner_.Run(now);
        switch (runner_.TakeStall()) {
            case Stall::None: break;
            case Stall::Silent:
                Lose("the synthesizer on " + port_ + " has not answered for " + std::to_string(options_.silenceLimitMs) +
                         " ms",
                     true);
                return Run(options_.now());
            case Stall::NoProgress:
                Drop(runner_.TakeCurrentSequence(),
                     "the synthesizer on " + port_ + " has stopped speaking: it reaches no mark");
                return options_.now();
        }
        return next;
    }

private:
    // The port opened and the synthesizer answering, its profile read: the
    // speech given goes to it from the start of what the device had not
    // reached.
    // A device that does not answer leaves the port open (silentPort_).
    OpenResult Connect() {
        PortName name;
        if (silentPort_) {
            // The port is open already: the driver's Open again, for what
            // the device, silent at the first, offers.
            name = ResolvePortName(port_);
            synthesizer_.Open(name.description);
        } else {
            auto opened =
                OpenPort(port_, [this](const std::string& description) { return synthesizer_.Open(description); });
            if (!opened) return OpenProblem{OpenFault::Port, opened.problem().message};
            name = opened->name;
            watch_ = std::move(opened->watch);
        }
        bitsPerSecond_ = LineSpeedOf(name.description);
        const uint32_t bitsPerSecond = bitsPerSecond_;
        DeviceProfile profile = synthesizer_.Profile();
        std::string note;
        if (profile.languages.empty()) {
            if (LineMs(kLateBytes, bitsPerSecond) <= kOpenWaitMs || !Answers(bitsPerSecond)) {
                silentPort_ = true;
                languagesMissing_ = true;
                return OpenProblem{OpenFault::NoAnswer, "nothing answered as the synthesizer on " + port_ +
                                                            WhereItLeads(name) +
                                                            ": is it switched on, and are the line settings its own?"};
            }
            note = "the synthesizer on " + port_ + " answers, but its list of languages did not come within the "
                   "driver's wait at " + std::to_string(bitsPerSecond) + " baud: it speaks the language it holds";
        }
        profile_ = std::move(profile);
        open_ = true;
        silentPort_ = languagesMissing_ = false;
        runner_.Opened(bitsPerSecond);
        return note;
    }

    // Whether the device answers a position query, on a line too slow for
    // Open's wait: its answer is read by a second query, once everything on
    // the line has had its time.
    bool Answers(uint32_t bitsPerSecond) {
        synthesizer_.Speak(synthesizer_.IndexCommand(1));
        (void)synthesizer_.QueryReachedIndex();
        std::this_thread::sleep_for(std::chrono::milliseconds(LineMs(kLateBytes, bitsPerSecond)) + kAnswerAllowance);
        return synthesizer_.QueryReachedIndex().has_value();
    }

    // The re-open rule's attempt: the device is back once it answers, the
    // session's settings written. A port that is not there costs no Open,
    // and counts as an attempt only where `always`. A port that is there
    // with a silent device stays open, and the device is only asked for its
    // position at the next attempts (an Open would wait seconds for its
    // languages each time), until the port goes or the device answers.
    void Reopen(bool always) {
        // Where the watch cannot tell a device replaced under the port's
        // name, the port is opened again now and then.
        const bool begins = silentPort_ && !followUpAt_;
        const bool openAgain = begins && !DeviceWatch::SeesReplacement() && ++silentAsks_ % kAsksBetweenOpens == 0;
        if (begins && (openAgain || (watch_ && watch_->Gone()))) {
            synthesizer_.Close();
            watch_.reset();
            silentPort_ = false;
        }
        std::optional<OpenFault> fault;
        if (silentPort_ && !Asked()) {
            if (followUpAt_) return;  // the attempt goes on
            fault = OpenFault::NoAnswer;
        } else if (silentPort_ && !languagesMissing_) {
            silentPort_ = false;
            open_ = true;
            runner_.Opened(bitsPerSecond_);
        } else if (ResolvePortName(port_).missing) {
            fault = OpenFault::Port;
        } else if (const OpenResult opened = Connect(); !opened) {
            fault = opened.problem().fault;
        }
        if (always || fault == OpenFault::NoAnswer) reopen_.Tried(options_.now());
        if (fault) return;
        lost_ = false;
        runner_.Establish(settings_);
        listener_.DeviceBack(port_);
    }

    // One attempt at a silent device, in two steps so that no call waits on
    // the line: an index command and a query, then, if no answer came in
    // time for it, a second query once the line has had its time.
    bool Asked() {
        if (followUpAt_) {
            followUpAt_.reset();
            return synthesizer_.QueryReachedIndex().has_value();
        }
        synthesizer_.Speak(synthesizer_.IndexCommand(1));
        if (synthesizer_.QueryReachedIndex()) return true;
        followUpAt_ = options_.now() + std::chrono::milliseconds(LineMs(kLateBytes, bitsPerSecond_)) + kAnswerAllowance;
        return false;
    }

    // `silent`: the device stopped answering, its port is still the one
    // opened; it stays open, and the loss counts as the last attempt.
    void Lose(const std::string& why, bool silent) {
        loss_ = why;
        if (options_.holdWhileLost) {
            runner_.Closed();
        } else {
            runner_.TakeAll();
        }
        if (silent) {
            // Nothing it may still hold is wanted once it answers again.
            synthesizer_.StopSpeech();
            silentPort_ = true;
            silentAsks_ = 0;
            reopen_.Tried(options_.now());
        } else {
            if (open_) synthesizer_.Close();
            watch_.reset();
            reopen_.Lost();
        }
        open_ = false;
        lost_ = true;
        listener_.DeviceLost(why);
    }

    // Tells the host of each sequence, with its marks not reported yet.
    void Drop(std::vector<SpeechPiece> pieces, const std::string& why) {
        std::vector<std::pair<uint64_t, std::vector<uint32_t>>> dropped;
        for (const SpeechPiece& piece : pieces) {
            if (piece.sequence == 0) continue;  // the engine's own
            if (dropped.empty() || dropped.back().first != piece.sequence) dropped.push_back({piece.sequence, {}});
            dropped.back().second.insert(dropped.back().second.end(), piece.marks.begin(), piece.marks.end());
        }
        for (const auto& [sequence, marks] : dropped) listener_.SequenceDropped(sequence, marks, why);
    }

    void Begun(uint64_t sequence) override { listener_.SequenceBegun(sequence); }
    void MarkReached(uint64_t sequence, uint32_t mark) override { listener_.MarkReached(sequence, mark); }
    void Done(uint64_t sequence) override { listener_.SequenceDone(sequence); }

    Synthesizer& synthesizer_;
    Listener& listener_;
    const EngineOptions options_;
    SpeechRunner runner_;
    std::string port_;
    DeviceProfile profile_;
    VoiceSettings settings_;
    bool started_ = false;  // the session's settings are its own, not the driver's
    bool open_ = false;
    bool lost_ = false;
    // The port is open but its device does not answer; languagesMissing_:
    // nor did it at the port's Open, which must be made again once it does.
    bool silentPort_ = false;
    bool languagesMissing_ = false;
    std::optional<Clock::time_point> followUpAt_;  // an attempt's second step
    unsigned silentAsks_ = 0;
    uint32_t bitsPerSecond_ = 0;
    std::string loss_;
    std::unique_ptr<DeviceWatch> watch_;
    ReopenRule reopen_;
};

Engine::Engine(Synthesizer& synthesizer, Listener& listener, EngineOptions options)
    : impl_(std::make_unique<Impl>(synthesizer, listener, std::move(options))) {}
Engine::~Engine() { impl_->Close(); }

OpenResult Engine::Open(const std::string& port) { return impl_->Open(port); }
void Engine::Close() { impl_->Close(); }
bool Engine::IsOpen() const { return impl_->IsOpen(); }
const std::string& Engine::Port() const { return impl_->Port(); }
const DeviceProfile& Engine::Profile() const { return impl_->Profile(); }
const VoiceSettings& Engine::Settings() const { return impl_->Settings(); }
void Engine::SetSettings(const VoiceSettings& settings) { impl_->SetSettings(settings); }
void Engine::Give(Sequence sequence) { impl_->Give(std::move(sequence)); }
void Engine::Stop() { impl_->Stop(); }
void Engine::Pause() { impl_->Pause(); }
void Engine::Resume() { impl_->Resume(); }
bool Engine::Paused() const { return impl_->Paused(); }
bool Engine::Idle() const { return impl_->Idle(); }
std::optional<Clock::time_point> Engine::Run(Clock::time_point now) { return impl_->Run(now); }

}  // namespace host::speech
