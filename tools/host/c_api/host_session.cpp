#include "c_api/host_session.h"

#include <utility>

#include "c_api/driver_claim.h"
#include "c_api/last_error.h"
#include "text/language_table.h"
#include "text/text_encoding.h"

namespace host::c_api {

namespace {

using speech::Clock;

// The longest break a sequence may ask for.
constexpr uint32_t kLongestBreakMs = 60000;

// How deep this thread is in sessions' callbacks.
thread_local int callbackDepth = 0;

}  // namespace

bool Session::InCallback() { return callbackDepth > 0; }

int32_t Session::Open(const std::string& libraryPath, std::string port, talvern_host_event_callback callback,
                      void* user, std::unique_ptr<Session>& session) {
    std::unique_ptr<Session> opened(new Session(callback, user));
    opened->port_ = std::move(port);
    Session* raw = opened.get();
    opened->thread_ = std::thread([raw, libraryPath] { raw->Run(libraryPath); });
    Opening opening;
    {
        std::unique_lock<std::mutex> lock(opened->mutex_);
        opened->wake_.wait(lock, [&] { return opened->opening_.has_value(); });
        opening = *opened->opening_;
    }
    if (opening.status != TALVERN_HOST_OK) {
        opened->thread_.join();
        return Fail(opening.status, opening.message);
    }
    session = std::move(opened);
    return Succeed();
}

void Session::Tell(Opening opening) {
    std::lock_guard<std::mutex> lock(mutex_);
    opening_ = std::move(opening);
    wake_.notify_all();
}

Session::~Session() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        requests_.quit = true;
        firstCurrent_ = lastSequence_ + 1;  // no event after the close
        requests_.sequences.clear();
        wake_.notify_all();
        AwaitCallbackInProgress(lock);
    }
    if (thread_.joinable()) thread_.join();
}

void Session::Run(const std::string& libraryPath) {
    bool told = false;
    const auto tell = [&](Opening opening) {
        told = true;
        Tell(std::move(opening));
    };
    try {
        const Result<void> loaded = synthesizer_.Load(libraryPath);
        if (!loaded) {
            return tell({TALVERN_HOST_ERROR_LIBRARY, "cannot use the driver library: " + loaded.problem().message});
        }
        // The library is unloaded with the session, after the claim ends:
        // another session then loads it anew or takes the same object.
        const DriverClaim claim(synthesizer_.library());
        if (!claim.held()) {
            return tell({TALVERN_HOST_ERROR_BUSY, libraryPath + " has a session or a probe open in this program already"});
        }
        speech::EngineOptions options;
        options.holdWhileLost = true;
        speech::Engine engine(synthesizer_, *this, options);
        Opening opening = OpenPort(engine);
        if (opening.status != TALVERN_HOST_OK) return tell(std::move(opening));
        ReadDevice(engine);
        tell(std::move(opening));
        Speaking(engine);
    } catch (const std::exception& error) {
        // Only memory can run out here; the host learns it from Open, or
        // else the session goes quiet and Close still ends it.
        if (!told) Tell({TALVERN_HOST_ERROR_OUT_OF_MEMORY, error.what()});
    }
}

Session::Opening Session::OpenPort(speech::Engine& engine) {
    const speech::OpenResult result = engine.Open(port_);
    if (result) return {};
    const speech::OpenProblem& problem = result.problem();
    switch (problem.fault) {
        case speech::OpenFault::Port: return {TALVERN_HOST_ERROR_PORT, problem.message};
        case speech::OpenFault::NoAnswer: return {TALVERN_HOST_ERROR_NO_SYNTHESIZER, problem.message};
    }
    return {TALVERN_HOST_ERROR_INTERNAL, problem.message};
}

void Session::ReadDevice(const speech::Engine& engine) {
    profile_ = engine.Profile();
    voices_ = profile_.voices;
    languages_ = profile_.languages;
    ranges_.min_speed = profile_.speed.min;
    ranges_.max_speed = profile_.speed.max;
    ranges_.min_pitch = profile_.pitch.min;
    ranges_.max_pitch = profile_.pitch.max;
    ranges_.min_volume = profile_.volume.min;
    ranges_.max_volume = profile_.volume.max;
    ranges_.upper_case_pitch_increment = profile_.upperCasePitchIncrement;
    settings_ = engine.Settings();
}

Session::Requests Session::TakeRequests(std::optional<Clock::time_point> until, bool paused) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto asked = [&] {
        return requests_.quit || requests_.stop || requests_.paused != paused || !requests_.sequences.empty();
    };
    if (until) {
        wake_.wait_until(lock, *until, asked);
    } else {
        wake_.wait(lock, asked);
    }
    Requests taken = std::move(requests_);
    requests_ = Requests{};
    requests_.paused = taken.paused;
    return taken;
}

void Session::Speaking(speech::Engine& engine) {
    std::optional<Clock::time_point> until;
    bool paused = false;
    while (true) {
        Requests requests = TakeRequests(until, paused);
        if (requests.quit) break;
        try {
            if (requests.stop) engine.Stop();
            if (requests.paused && !paused) engine.Pause();
            if (!requests.paused && paused) engine.Resume();
            paused = requests.paused;
            for (Sequence& sequence : requests.sequences) {
                engine.SetSettings(sequence.settings);
                engine.Give(std::move(sequence.sequence));
            }
            until = engine.Run(Clock::now());
        } catch (const std::exception& error) {
            engine.Stop();
            DeviceLost(std::string("speech was dropped: ") + error.what());
            until.reset();
        }
    }
    engine.Close();
}

std::vector<std::string> Session::Voices() const {
    std::vector<std::string> names;
    for (const VoiceDefaults& voice : voices_) names.push_back(voice.name);
    return names;
}

talvern_host_settings Session::Settings() const {
    talvern_host_settings settings = ranges_;
    std::lock_guard<std::mutex> lock(mutex_);
    settings.speed = settings_.speed;
    settings.pitch = settings_.pitch;
    settings.volume = settings_.volume;
    return settings;
}

int32_t Session::SetVoice(const std::string& name) {
    const VoiceDefaults* found = speech::FindVoice(profile_, name);
    if (found == nullptr) {
        return Fail(TALVERN_HOST_ERROR_UNKNOWN_VOICE, "the synthesizer has no voice \"" + name + "\"");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = speech::WithVoice(settings_, *found, profile_);
    return Succeed();
}

int32_t Session::SetLanguage(const std::string& language) {
    const std::optional<std::string> name = FindDeviceLanguage(language, languages_);
    if (!name) return Fail(TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE, "the synthesizer has no language \"" + language + "\"");
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.language = *name;
    return Succeed();
}

int32_t Session::SetNumber(int32_t value, int32_t min, int32_t max, const char* what,
                           int32_t speech::VoiceSettings::*field) {
    if (value < min || value > max) {
        return Fail(TALVERN_HOST_ERROR_ARGUMENT, std::string(what) + " " + std::to_string(value) + " is outside " +
                                                     std::to_string(min) + " to " + std::to_string(max));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.*field = value;
    return Succeed();
}

int32_t Session::SetSpeed(int32_t speed) {
    return SetNumber(speed, ranges_.min_speed, ranges_.max_speed, "speed", &speech::VoiceSettings::speed);
}
int32_t Session::SetPitch(int32_t pitch) {
    return SetNumber(pitch, ranges_.min_pitch, ranges_.max_pitch, "pitch", &speech::VoiceSettings::pitch);
}
int32_t Session::SetVolume(int32_t volume) {
    return SetNumber(volume, ranges_.min_volume, ranges_.max_volume, "volume", &speech::VoiceSettings::volume);
}

int32_t Session::CheckItem(const talvern_host_item& item, speech::Item& copy) const {
    using Kind = speech::Item::Kind;
    static constexpr Kind kKinds[] = {Kind::Text,     Kind::Mark,  Kind::CapitalPitch, Kind::CharacterMode, Kind::Break,
                                      Kind::Language, Kind::Speed, Kind::Volume,       Kind::Pitch};
    if (item.kind >= TALVERN_HOST_ITEM_TEXT && item.kind <= TALVERN_HOST_ITEM_PITCH) {
        copy.kind = kKinds[item.kind - TALVERN_HOST_ITEM_TEXT];
    }
    copy.value = item.value;
    const auto outside = [&](const char* what, uint32_t min, uint32_t max) -> int32_t {
        if (item.value >= min && item.value <= max) return TALVERN_HOST_OK;
        return Fail(TALVERN_HOST_ERROR_ARGUMENT, std::string("a ") + what + " item's value " +
                                                     std::to_string(item.value) + " is outside " +
                                                     std::to_string(min) + " to " + std::to_string(max));
    };
    const auto bound = [](int32_t value) { return static_cast<uint32_t>(value < 0 ? 0 : value); };
    switch (item.kind) {
        case TALVERN_HOST_ITEM_TEXT:
            if (item.text == nullptr) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "a text item without text");
            if (!IsUtf8(item.text)) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "a text item that is not UTF-8");
            copy.text = item.text;
            return TALVERN_HOST_OK;
        case TALVERN_HOST_ITEM_MARK: return TALVERN_HOST_OK;
        case TALVERN_HOST_ITEM_CAPITAL_PITCH: return outside("capital pitch", 0, 1);
        case TALVERN_HOST_ITEM_CHARACTER_MODE: return outside("character mode", 0, 1);
        case TALVERN_HOST_ITEM_BREAK: return outside("break", 0, kLongestBreakMs);
        case TALVERN_HOST_ITEM_LANGUAGE: {
            if (item.text == nullptr || item.text[0] == '\0') return TALVERN_HOST_OK;
            const std::optional<std::string> name = FindDeviceLanguage(item.text, languages_);
            if (!name) {
                return Fail(TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE,
                            std::string("the synthesizer has no language \"") + item.text + "\"");
            }
            copy.text = *name;
            return TALVERN_HOST_OK;
        }
        case TALVERN_HOST_ITEM_SPEED: return outside("speed", bound(ranges_.min_speed), bound(ranges_.max_speed));
        case TALVERN_HOST_ITEM_VOLUME: return outside("volume", bound(ranges_.min_volume), bound(ranges_.max_volume));
        case TALVERN_HOST_ITEM_PITCH: return outside("pitch", bound(ranges_.min_pitch), bound(ranges_.max_pitch));
        default: return Fail(TALVERN_HOST_ERROR_ARGUMENT, "an item of unknown kind " + std::to_string(item.kind));
    }
}

int32_t Session::Speak(const talvern_host_item* items, size_t count) {
    speech::Sequence sequence;
    sequence.items.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t status = CheckItem(items[i], sequence.items[i]);
        if (status != TALVERN_HOST_OK) return status;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sequence.id = ++lastSequence_;
    requests_.sequences.push_back({settings_, std::move(sequence)});
    wake_.notify_all();
    return Succeed();
}

void Session::Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    firstCurrent_ = lastSequence_ + 1;
    requests_.sequences.clear();
    requests_.stop = true;
    requests_.paused = false;
    wake_.notify_all();
    AwaitCallbackInProgress(lock);
}

void Session::AwaitCallbackInProgress(std::unique_lock<std::mutex>& lock) {
    if (InCallback()) return;
    const uint64_t begun = callbacksBegun_;
    callbackEnded_.wait(lock, [&] { return callbacksEnded_ >= begun; });
}

void Session::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.paused = true;
    wake_.notify_all();
}

void Session::Resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.paused = false;
    wake_.notify_all();
}

void Session::Deliver(uint64_t sequence, int32_t kind, uint32_t value, const std::string& message) {
    if (callback_ == nullptr) return;
    const std::string line = OneLine(message);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sequence < firstCurrent_) return;
        // Done only when nothing more has been given: the engine may have
        // later sequences' events still to tell.
        if (kind == TALVERN_HOST_EVENT_DONE && sequence != lastSequence_) return;
        ++callbacksBegun_;
    }
    ++callbackDepth;
    callback_(user_, kind, value, line.c_str());
    --callbackDepth;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++callbacksEnded_;
    }
    callbackEnded_.notify_all();
}

void Session::MarkReached(uint64_t sequence, uint32_t mark) { Deliver(sequence, TALVERN_HOST_EVENT_MARK, mark, ""); }

void Session::SequenceDone(uint64_t sequence) { Deliver(sequence, TALVERN_HOST_EVENT_DONE, 0, ""); }

// A sequence the device will not speak ends as if spoken, so that a host
// waiting for its marks or its end never waits in vain.
void Session::SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) {
    for (uint32_t mark : marks) Deliver(sequence, TALVERN_HOST_EVENT_MARK, mark, "");
    Deliver(sequence, TALVERN_HOST_EVENT_DONE, 0, why);
}

void Session::DeviceBack(const std::string& port) { Deliver(CurrentSequence(), TALVERN_HOST_EVENT_DEVICE_BACK, 0, port); }

uint64_t Session::CurrentSequence() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstCurrent_;
}

void Session::DeviceLost(const std::string& message) {
    Deliver(CurrentSequence(), TALVERN_HOST_EVENT_DEVICE_LOST, 0, message);
}

}  // namespace host::c_api
