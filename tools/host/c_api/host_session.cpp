#include "c_api/host_session.h"

#include <utility>

#include "text/ascii_case.h"
#include "speech/capital_pitch.h"
#include "text/device_text.h"
#include "c_api/driver_claim.h"
#include "text/language_table.h"
#include "c_api/last_error.h"
#include "port/line_speed.h"
#include "port/port_name.h"
#include "port/port_problem.h"
#include "text/text_encoding.h"

namespace host::c_api {

namespace {

using Clock = SpeechRunner::Clock;

// A device that is there and silent is looked for again no sooner than this
// after the last try.
constexpr std::chrono::milliseconds kReopenInterval{2000};
// The longest break a sequence may ask for.
constexpr uint32_t kLongestBreakMs = 60000;

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!TakeUtf8(text)) return false;
    }
    return true;
}

int32_t Held(int32_t value, int32_t min, int32_t max) { return value < min ? min : value > max ? max : value; }

}  // namespace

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
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.quit = true;
        wake_.notify_all();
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
        const std::string unusable = synthesizer_.Load(libraryPath);
        if (!unusable.empty()) return tell({TALVERN_HOST_ERROR_LIBRARY, "cannot use the driver library: " + unusable});
        // The library is unloaded with the session, after the claim ends:
        // another session then loads it anew or takes the same object.
        const DriverClaim claim(synthesizer_.library());
        Opening opening;
        if (!claim.held()) {
            opening = {TALVERN_HOST_ERROR_BUSY, libraryPath + " has a session or a probe open in this program already"};
        } else {
            opening = OpenPort();
        }
        if (opening.status != TALVERN_HOST_OK) return tell(std::move(opening));
        ReadDevice();
        tell(std::move(opening));
        Speaking();
        synthesizer_.Close();
    } catch (const std::exception& error) {
        // Only memory can run out here; the host learns it from Open, or
        // else the session goes quiet and Close still ends it.
        if (!told) Tell({TALVERN_HOST_ERROR_OUT_OF_MEMORY, error.what()});
    }
}

Session::Opening Session::OpenPort() {
    const PortName name = ResolvePortName(port_);
    if (!name.problem.empty()) return {TALVERN_HOST_ERROR_PORT, name.problem};
    const int32_t result = synthesizer_.Open(name.description);
    if (result == kPortNotOpened) return {TALVERN_HOST_ERROR_PORT, DiagnosePort(name).message};
    if (result != 0) {
        return {TALVERN_HOST_ERROR_PORT, "the driver could not open " + port_ + " (" + std::to_string(result) + ")"};
    }
    if (synthesizer_.library().Languages().empty()) {
        synthesizer_.Close();
        return {TALVERN_HOST_ERROR_NO_SYNTHESIZER,
                "nothing answered as the synthesizer on " + port_ + WhereItLeads(name) +
                    ": is it switched on, and are the line settings its own?"};
    }
    watch_.emplace(port_, name);
    return {};
}

void Session::ReadDevice() {
    const DeviceProfile profile = synthesizer_.Profile();
    voices_ = profile.voices;
    languages_ = profile.languages;
    ranges_.min_speed = profile.speed.min;
    ranges_.max_speed = profile.speed.max;
    ranges_.min_pitch = profile.pitch.min;
    ranges_.max_pitch = profile.pitch.max;
    ranges_.min_volume = profile.volume.min;
    ranges_.max_volume = profile.volume.max;
    ranges_.upper_case_pitch_increment = profile.upperCasePitchIncrement;
    // The settings file's defaults, as the driver read them at Open.
    const DriverLibrary& driver = synthesizer_.library();
    settings_.speed = Held(driver.Call<Entry::GetSpeed>(), ranges_.min_speed, ranges_.max_speed);
    settings_.pitch = Held(driver.Call<Entry::GetPitch>(), ranges_.min_pitch, ranges_.max_pitch);
    settings_.volume = Held(driver.Call<Entry::GetVolume>(), ranges_.min_volume, ranges_.max_volume);
    const std::string voice = driver.Text<Entry::GetVoiceName>();
    for (const VoiceDefaults& entry : voices_) {
        if (settings_.voice.empty() && StartsWithIgnoringCase(entry.name, voice)) settings_.voice = entry.name;
    }
    // The device speaks its first language until told another.
    settings_.language = FindDeviceLanguage(driver.Text<Entry::GetLanguage>(), languages_).value_or(languages_[0]);
}

bool Session::Reopen() {
    const PortName name = ResolvePortName(port_);
    if (name.missing) {
        DeviceLost("the synthesizer's port " + port_ + " is still not there");
        return false;
    }
    // A device that is there and does not answer takes Open two seconds of
    // language queries: not again at every speak.
    const Clock::time_point now = Clock::now();
    if (lastReopen_ != Clock::time_point() && now - lastReopen_ < kReopenInterval) {
        DeviceLost("the synthesizer on " + port_ + " did not answer when last looked for");
        return false;
    }
    watch_.reset();
    synthesizer_.Close();
    if (synthesizer_.Open(name.description) != 0) {
        DeviceLost("the synthesizer's port " + port_ + " cannot be opened: " + DiagnosePort(name).message);
        return false;
    }
    if (synthesizer_.library().Languages().empty()) {
        synthesizer_.Close();
        lastReopen_ = now;
        DeviceLost("the synthesizer on " + port_ + " does not answer");
        return false;
    }
    watch_.emplace(port_, name);
    lastReopen_ = {};
    lost_ = false;
    return true;
}

bool Session::Gone() {
    if (lost_) return true;
    if (!watch_ || !watch_->Gone()) return false;
    DeviceLost("the synthesizer's port " + port_ + " has gone");
    return true;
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

void Session::Speaking() {
    SpeechRunner runner(synthesizer_, LineSpeedOf(ResolvePortName(port_).description), *this);
    std::optional<Clock::time_point> until;
    bool paused = false;
    while (true) {
        Requests requests = TakeRequests(until, paused);
        if (requests.quit) break;
        try {
            const bool wasLost = lost_;
            if (requests.stop || Gone()) runner.Stop();
            if (requests.paused && !paused) runner.Pause();
            if (!requests.paused && paused) runner.Resume();
            paused = requests.paused;
            for (Sequence& sequence : requests.sequences) {
                if (lost_) {
                    // Just found gone: the event told of this speech too.
                    if (!wasLost || !Reopen()) continue;
                    runner.ForgetDevice();
                }
                runner.Add(sequence.generation, std::move(sequence.pieces));
            }
            until = runner.Run(Clock::now());
        } catch (const std::exception& error) {
            runner.Stop();
            DeviceLost(std::string("speech was dropped: ") + error.what());
            until.reset();
        }
    }
    runner.Stop();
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
    const VoiceDefaults* found = nullptr;
    for (const VoiceDefaults& voice : voices_) {
        if (EqualsIgnoringCase(voice.name, name)) found = &voice;
    }
    // As the driver finds voices: by the beginning of the name.
    for (const VoiceDefaults& voice : voices_) {
        if (found == nullptr && !name.empty() && StartsWithIgnoringCase(voice.name, name)) found = &voice;
    }
    if (found == nullptr) {
        return Fail(TALVERN_HOST_ERROR_UNKNOWN_VOICE, "the synthesizer has no voice \"" + name + "\"");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.voice = found->name;
    if (found->speed >= 0) settings_.speed = Held(found->speed, ranges_.min_speed, ranges_.max_speed);
    if (found->pitch >= 0) settings_.pitch = Held(found->pitch, ranges_.min_pitch, ranges_.max_pitch);
    if (found->volume >= 0) settings_.volume = Held(found->volume, ranges_.min_volume, ranges_.max_volume);
    return Succeed();
}

int32_t Session::SetLanguage(const std::string& language) {
    const std::optional<std::string> name = FindDeviceLanguage(language, languages_);
    if (!name) return Fail(TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE, "the synthesizer has no language \"" + language + "\"");
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.language = *name;
    return Succeed();
}

int32_t Session::SetNumber(int32_t value, int32_t min, int32_t max, const char* what, int32_t VoiceSettings::*field) {
    if (value < min || value > max) {
        return Fail(TALVERN_HOST_ERROR_ARGUMENT, std::string(what) + " " + std::to_string(value) + " is outside " +
                                                     std::to_string(min) + " to " + std::to_string(max));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.*field = value;
    return Succeed();
}

int32_t Session::SetSpeed(int32_t speed) {
    return SetNumber(speed, ranges_.min_speed, ranges_.max_speed, "speed", &VoiceSettings::speed);
}
int32_t Session::SetPitch(int32_t pitch) {
    return SetNumber(pitch, ranges_.min_pitch, ranges_.max_pitch, "pitch", &VoiceSettings::pitch);
}
int32_t Session::SetVolume(int32_t volume) {
    return SetNumber(volume, ranges_.min_volume, ranges_.max_volume, "volume", &VoiceSettings::volume);
}

int32_t Session::CapitalPitch(int32_t pitch) const {
    const PitchRange range{static_cast<uint16_t>(ranges_.min_pitch), static_cast<uint16_t>(ranges_.max_pitch)};
    return CapitalLetterPitch(static_cast<uint16_t>(pitch), static_cast<uint16_t>(ranges_.upper_case_pitch_increment),
                              range)
        .during;
}

int32_t Session::CheckItem(const talvern_host_item& item, SpeechItem& copy) const {
    copy = {item.kind, item.value, {}};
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
    std::vector<SpeechItem> copies(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t status = CheckItem(items[i], copies[i]);
        if (status != TALVERN_HOST_OK) return status;
    }
    VoiceSettings start;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        start = settings_;
    }
    PlanRules rules;
    rules.deviceText = [](std::string_view text) { return ToDeviceText(text); };
    rules.capitalPitch = [this](int32_t pitch) { return CapitalPitch(pitch); };
    std::vector<SpeechPiece> pieces = PlanSequence(copies, start, rules);
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.sequences.push_back({generation_, std::move(pieces)});
    wake_.notify_all();
    return Succeed();
}

void Session::Stop() {
    // From the callback the delivery lock is this thread's already.
    std::unique_lock<std::mutex> delivering(delivery_, std::defer_lock);
    if (!OnSessionThread()) delivering.lock();
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    requests_.sequences.clear();
    requests_.stop = true;
    requests_.paused = false;
    wake_.notify_all();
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

void Session::Deliver(uint64_t generation, int32_t kind, uint32_t value, const char* message) {
    std::lock_guard<std::mutex> delivering(delivery_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation != generation_) return;
        // Done only when nothing more has been given.
        if (kind == TALVERN_HOST_EVENT_DONE && !requests_.sequences.empty()) return;
    }
    if (callback_ != nullptr) callback_(user_, kind, value, message);
}

void Session::MarkReached(uint64_t generation, uint32_t mark) {
    Deliver(generation, TALVERN_HOST_EVENT_MARK, mark, "");
}

void Session::SequenceDone(uint64_t generation) { Deliver(generation, TALVERN_HOST_EVENT_DONE, 0, ""); }

void Session::DeviceLost(const std::string& message) {
    lost_ = true;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation = generation_;
    }
    Deliver(generation, TALVERN_HOST_EVENT_DEVICE_LOST, 0, message.c_str());
}

}  // namespace host::c_api
