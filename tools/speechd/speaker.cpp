#include "speaker.h"

#include <algorithm>
#include <exception>

#include "port/line_speed.h"

namespace speechd {

namespace {

using Clock = std::chrono::steady_clock;

// The mark tracker counts in milliseconds of the steady clock.
uint64_t Ms(Clock::time_point at) {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}
Clock::time_point AtMs(uint64_t ms) { return Clock::time_point(std::chrono::milliseconds(ms)); }

// The device's settings, one bit each.
enum SettingBit : unsigned { kLanguage = 1, kVoice = 2, kSpeed = 4, kPitch = 8, kVolume = 16, kAllSettings = 31 };

std::string MarkEvent(const std::string& name) { return "700-" + name + "\n700 INDEX MARK\n"; }

}  // namespace

// Each piece ends in one index mark, so the tracker's marks are pieces.
struct Speaker::Progress {
    explicit Progress(host::MarkTrackerSettings settings) : tracker(settings) {}
    host::MarkTracker tracker;
    size_t sent = 0;     // pieces given to the device
    size_t reached = 0;  // pieces the device has spoken
    size_t outstandingBytes = 0;
    std::vector<size_t> pieceBytes;
    std::vector<size_t> charactersThrough;  // spoken, up to each piece's end
    Clock::time_point lastQuery;
    Clock::time_point lastQueryEnded;
};

Speaker::Speaker(host::Synthesizer& synthesizer, DeviceLink& link, OutputChannel& channel, Log& log, SpeakerTiming timing)
    : synthesizer_(synthesizer), link_(link), channel_(channel), log_(log), timing_(timing) {}

void Speaker::Start() { thread_ = std::thread([this] { Run(); }); }

void Speaker::Enqueue(SpeechJob job) {
    std::lock_guard<std::mutex> lock(mutex_);
    resumableId_ = job.id;
    resumableReached_ = 0;
    resumableThrough_ = 0;
    for (size_t i = 0; i < job.chunks.size(); ++i) {
        if (EndsAtResumePoint(job.chunks[i])) resumableThrough_ = i + 1;
    }
    jobs_.push_back(std::move(job));
    wake_.notify_all();
}

void Speaker::Interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakeUps_;
    wake_.notify_all();
}

void Speaker::RequestPause(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    pauseFor_ = id;
    ++wakeUps_;
    wake_.notify_all();
}

bool Speaker::ResumePointAhead(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return id == resumableId_ && resumableReached_ < resumableThrough_;
}

void Speaker::PublishReached(uint64_t id, size_t reached) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (id == resumableId_) resumableReached_ = reached;
}

void Speaker::PauseWhereItIs(const SpeechJob& job) {
    OutputChannel::Hold hold = channel_.Exchange();
    if (channel_.CurrentMessage(hold) == job.id) channel_.EndMessage(hold, "704 PAUSE\n");
}

void Speaker::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

bool Speaker::PauseRequested(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauseFor_ == id;
}

bool Speaker::Quitting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return quit_;
}

void Speaker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
        if (quit_) return;
        SpeechJob job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        try {
            Speak(job);
        } catch (const std::exception& error) {
            // Memory or the system failed in the middle: this message is
            // lost, the module goes on with the next.
            log_.Error(std::string("the message is abandoned: ") + error.what());
            Abandon(job);
        }
        lock.lock();
    }
}

void Speaker::WaitForQuery(Clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t seen = wakeUps_;
    wake_.wait_until(lock, until, [&] { return quit_ || wakeUps_ != seen; });
}

Clock::time_point Speaker::NextQuery(const SpeechJob& job, const Progress& progress) {
    const Clock::time_point paced = PacedQuery(job, progress);
    return AtMs(progress.tracker.NextQueryMs(Ms(progress.lastQueryEnded), Ms(paced)));
}

Clock::time_point Speaker::PacedQuery(const SpeechJob& job, const Progress& progress) {
    const Clock::time_point asked = progress.lastQuery;
    // A pause waits for the next resume point, wherever it is.
    if (PauseRequested(job.id)) return asked + timing_.pollInterval;
    // The end is what the server waits for; marks are reported with the
    // answers that come anyway. Text is fed before the device runs out.
    Clock::time_point due = pace_.ExpectedAt(progress.charactersThrough.back());
    if (progress.sent < job.chunks.size()) due -= timing_.feedLead;
    // Early enough for the pace's error, which grows with the time spoken.
    const Clock::time_point start = pace_.ExpectedAt(0);
    Clock::time_point next = due - timing_.pollInterval - (due > start ? (due - start) * 2 / 25 : Clock::duration());
    next = std::max(next, asked + timing_.pollInterval);
    return std::min(next, asked + timing_.longestPollInterval);
}

bool Speaker::DeviceReady() {
    if (link_.IsOpen() && link_.Present()) return true;
    if (link_.IsOpen()) DeviceLost();
    const Clock::time_point now = Clock::now();
    if (lastReopen_ != Clock::time_point() && now - lastReopen_ < timing_.reopenInterval) return false;
    lastReopen_ = now;
    if (!link_.Open()) return false;
    log_.Info("the synthesizer is back on " + link_.port());
    return true;
}

void Speaker::DeviceLost() {
    link_.Close();
    knownSettings_ = 0;
    log_.Error("the synthesizer on " + link_.port() +
               " has gone away; its port is opened again at the next message, every 2 s at most");
}

void Speaker::EndUnspoken(const SpeechJob& job) {
    if (channel_.Begin(job.id)) channel_.SendEvents(job.id, "703 STOP\n", true);
}

std::string Speaker::SettingsCommands(const DeviceSettings& wanted, unsigned& written) {
    const DeviceSettings& held = deviceSettings_;
    const auto lacks = [&](unsigned bit, bool same) { return (knownSettings_ & bit) == 0 || !same; };
    std::string commands;
    const auto add = [&](unsigned bit, const std::string& command) {
        commands += command;
        written |= bit;
    };
    if (!wanted.language.empty() && lacks(kLanguage, held.language == wanted.language)) {
        add(kLanguage, synthesizer_.LanguageCommand(wanted.language));
    }
    // A voice brings its own speed, pitch and volume on the device.
    const bool newVoice = lacks(kVoice, held.voice == wanted.voice);
    if (newVoice && !wanted.voice.empty()) add(kVoice, synthesizer_.VoiceCommand(wanted.voice));
    if (newVoice || lacks(kSpeed, held.speed == wanted.speed)) add(kSpeed, synthesizer_.SpeedCommand(wanted.speed));
    if (newVoice || lacks(kPitch, held.pitch == wanted.pitch)) add(kPitch, synthesizer_.PitchCommand(wanted.pitch));
    if (newVoice || lacks(kVolume, held.volume == wanted.volume)) {
        add(kVolume, synthesizer_.VolumeCommand(wanted.volume));
    }
    deviceSettings_ = wanted;
    knownSettings_ = kAllSettings;
    return commands;
}

std::string Speaker::PieceText(const SpeechJob& job, size_t index, uint32_t mark) {
    const Chunk& chunk = job.chunks[index];
    std::string text = chunk.capital ? synthesizer_.PitchCommand(job.capitalPitch.during) + chunk.text : chunk.text;
    // A clause boundary where speech-dispatcher put a sentence's end, and at
    // the end, so that a device that waits for one says everything.
    if (chunk.ownClause || EndsAtResumePoint(chunk) || index + 1 == job.chunks.size()) {
        text += synthesizer_.FlushCommand();
    }
    // Back to the message's pitch once the capital's clause is said.
    if (chunk.capital) text += synthesizer_.PitchCommand(job.capitalPitch.after);
    return text + synthesizer_.IndexCommand(static_cast<uint16_t>(mark));
}

void Speaker::StopInside(const SpeechJob& job) {
    synthesizer_.StopSpeech();
    // The stop may drop the command that takes a capital's pitch back.
    if (std::any_of(job.chunks.begin(), job.chunks.end(), [](const Chunk& chunk) { return chunk.capital; })) {
        knownSettings_ &= ~kPitch;
    }
}

void Speaker::Feed(const SpeechJob& job, Progress& progress) {
    while (progress.sent < job.chunks.size() && channel_.IsSpeaking(job.id)) {
        if (progress.sent > progress.reached && progress.outstandingBytes >= timing_.aheadBytes) return;
        if (progress.sent > 0 && EndsAtResumePoint(job.chunks[progress.sent - 1]) && PauseRequested(job.id)) return;
        const std::optional<uint32_t> mark = progress.tracker.MayMark(1);
        if (!mark) return;  // its number waits until none is pending
        const std::string text = PieceText(job, progress.sent, *mark);
        synthesizer_.Speak(text);
        progress.pieceBytes.push_back(text.size());
        const size_t before = progress.charactersThrough.empty() ? 0 : progress.charactersThrough.back();
        // The device pauses after a piece's words about as long as it takes
        // to say a character.
        const std::string& said = job.chunks[progress.sent].text;
        const size_t characters = said.size() + (said.empty() ? 0 : 1);
        progress.charactersThrough.push_back(before + characters);
        const Clock::time_point now = Clock::now();
        progress.tracker.Sent({text.size(), characters, *mark, {characters}}, Ms(now));
        if (progress.sent == 0) {
            pace_.StartMessage(job.settings.speed, now);
            progress.lastQuery = progress.lastQueryEnded = now;
        }
        progress.outstandingBytes += text.size();
        if (++progress.sent == 1) channel_.Begin(job.id);
    }
}

void Speaker::Abandon(const SpeechJob& job) {
    synthesizer_.StopSpeech();
    knownSettings_ = 0;
    // With the 701 BEGIN first if the message failed before it had one.
    OutputChannel::Hold hold = channel_.Exchange();
    if (channel_.CurrentMessage(hold) == job.id) channel_.EndMessage(hold, "703 STOP\n");
}

void Speaker::Speak(const SpeechJob& job) {
    if (!channel_.IsSpeaking(job.id)) return;  // stopped before it began
    if (!DeviceReady()) return EndUnspoken(job);
    unsigned written = 0;
    const std::string commands = SettingsCommands(job.settings, written);
    host::MarkTrackerSettings tracking;
    tracking.bitsPerSecond = host::LineSpeedOf(link_.port());
    tracking.silenceLimitMs = static_cast<uint64_t>(timing_.silenceLimit.count());
    Progress progress(tracking);
    if (!commands.empty()) {
        synthesizer_.Speak(commands);
        progress.tracker.Sent({commands.size(), 0, 0, {}}, Ms(Clock::now()));
    }

    const size_t count = job.chunks.size();
    while (true) {
        if (!channel_.IsSpeaking(job.id) || Quitting()) {
            StopInside(job);
            // This message's settings may have been purged with its text
            // unless the device has reached a mark after them; the others it
            // still holds.
            if (progress.reached == 0) knownSettings_ &= ~written;
            return;
        }
        // The device passed the last resume point while the pause was on its
        // way: it has nowhere left to pause.
        if (PauseRequested(job.id) && !ResumePointAhead(job.id)) {
            PauseWhereItIs(job);
            continue;
        }
        Feed(job, progress);
        if (progress.sent == 0) continue;  // stopped while feeding
        WaitForQuery(NextQuery(job, progress));
        if (!channel_.IsSpeaking(job.id)) continue;
        if (!link_.Present()) {
            DeviceLost();
            return EndUnspoken(job);
        }

        const Clock::time_point askedBefore = progress.lastQuery;
        progress.lastQuery = Clock::now();
        const std::optional<int32_t> answer = synthesizer_.QueryReachedIndex();
        const Clock::time_point now = progress.lastQueryEnded = Clock::now();
        const host::Answer verdict = progress.tracker.QueryAnswered(Ms(progress.lastQuery), Ms(now), answer);
        if (const std::optional<int32_t> impossible = progress.tracker.TakeImpossibleAnswer()) {
            log_.Info("ignored a position the synthesizer cannot have reached (mark " + std::to_string(*impossible) +
                      "), and any more like it in this message");
        }
        const host::Stall stall = progress.tracker.StallAt(Ms(now));
        if (stall != host::Stall::None) {
            log_.Error(stall == host::Stall::Silent
                           ? "the synthesizer has not answered for " + std::to_string(timing_.silenceLimit.count()) +
                                 " ms; the message is abandoned"
                           : "the synthesizer has reached no mark in longer than its text takes; the message is "
                             "abandoned");
            Abandon(job);
            return;
        }
        if (verdict != host::Answer::Believed) continue;

        const size_t reached = static_cast<size_t>(progress.tracker.MarksReached());
        // The answer may be the one to the query before.
        if (reached > 0) pace_.Reached(progress.charactersThrough[reached - 1], now);
        if (reached < progress.sent) pace_.NotReached(progress.charactersThrough[reached], askedBefore);
        const bool ended = reached == count;
        // A pause ends the message at the first resume point reached; what
        // the device says past it is said again when the server resumes.
        const bool pausing = !ended && PauseRequested(job.id);
        bool paused = false;
        std::string events;
        while (progress.reached < reached && !paused) {
            const Chunk& chunk = job.chunks[progress.reached];
            progress.outstandingBytes -= progress.pieceBytes[progress.reached++];
            if (!chunk.mark.empty()) events += MarkEvent(chunk.mark);
            paused = pausing && EndsAtResumePoint(chunk);
        }
        PublishReached(job.id, progress.reached);
        if (ended) events += "702 END\n";
        if (paused) {
            if (progress.reached < progress.sent) StopInside(job);
            events += "704 PAUSE\n";
        }
        if (!events.empty() && !channel_.SendEvents(job.id, events, ended || paused)) continue;
        if (ended || paused) return;
    }
}

}  // namespace speechd
