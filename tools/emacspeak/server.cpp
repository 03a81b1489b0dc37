#include "server.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "text/language_table.h"
#include "speech_rate.h"

namespace emacspeak {

using host::speech::Item;

namespace {

// A silence or tone longer than this is taken for a mistake and cut short.
constexpr double kLongestMs = 60000;

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

std::optional<double> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<uint32_t> Milliseconds(const std::string& text) {
    const std::optional<double> value = Number(text);
    if (!value || *value < 0) return std::nullopt;
    return static_cast<uint32_t>(std::min(*value, kLongestMs));
}

std::optional<bool> Flag(const std::string& text) {
    if (text == "1" || text == "t") return true;
    if (text == "0" || text == "nil") return false;
    return std::nullopt;
}

// A line or argument as the log shows it: its first 80 bytes, in UTF-8.
std::string Excerpt(std::string_view text) {
    size_t dropped = 0;
    return WellFormedUtf8(text.substr(0, 80), dropped);
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Items of two q lines are two words.
void Separate(std::vector<Item>& items) {
    for (auto at = items.rbegin(); at != items.rend(); ++at) {
        if (at->kind != Item::Kind::Text) continue;
        if (!at->text.empty() && at->text.back() != ' ') items.push_back(Item::Text(" "));
        return;
    }
}

}  // namespace

Server::Server(host::Synthesizer& synthesizer, Sounds* sounds, Log& log, std::string version,
               host::speech::EngineOptions options)
    : engine_(synthesizer, *this, std::move(options)), sounds_(sounds), log_(log), version_(std::move(version)) {}

void Server::DeviceOpened() {
    if (!everOpened_) defaultSpeed_ = engine_.Settings().speed;
    everOpened_ = true;
    ApplyRate();
}

const host::CharacterNames& Server::Names() const {
    return host::CharacterNamesFor(host::TagForDeviceLanguage(engine_.Settings().language));
}

void Server::Handle(const Line& line) {
    if (line.tooLong) {
        log_.Write("a line of " + std::to_string(line.length) + " bytes is longer than any command: skipped");
        return;
    }
    const ParsedLine parsed = ParseCommandLine(line.text);
    if (!parsed.problem.empty()) {
        log_.Write(parsed.problem + (parsed.command ? ": " : ", line skipped: ") + Excerpt(line.text));
    }
    if (parsed.command) Execute(*parsed.command);
}

void Server::Execute(const Command& command) {
    const std::string& word = command.word;
    const std::vector<std::string>& arguments = command.arguments;
    const std::string text = Joined(arguments);
    const std::string first = arguments.empty() ? std::string() : arguments.front();
    const auto wrong = [&] { log_.Write("cannot use \"" + word + " " + Excerpt(text) + "\": skipped"); };

    if (word == "q") {
        Queue(text);
    } else if (word == "d") {
        if (queued_.empty()) return;
        engine_.Give({nextSequence_++, std::move(queued_)});
        queued_.clear();
    } else if (word == "s") {
        Stop();
    } else if (word == "tts_say") {
        std::vector<Item> items;
        AppendSpokenText(text, style_, Names(), items);
        Interrupt(std::move(items));
    } else if (word == "l") {
        std::vector<Item> items = LetterItems(text, capitalLetterPitch_, Names());
        if (characterScale_ != 1.0 && everOpened_) {
            const int32_t speed = DeviceSpeedForRate(rate_ * characterScale_, defaultSpeed_, engine_.Profile().speed);
            items.insert(items.begin(), Item::Speed(static_cast<uint32_t>(speed)));
        }
        Interrupt(std::move(items));
    } else if (word == "version") {
        Interrupt({Item::Text("talvern Emacspeak server " + version_)});
    } else if (word == "c") {
        // Codes are the synthesizer's own commands: never sent. The generic
        // settings send spaces between clauses, which stay spaces.
        if (IsBlank(text)) {
            queued_.push_back(Item::Text(" "));
        } else if (!codesLogged_) {
            codesLogged_ = true;
            log_.Write("synthesis codes are not sent to the device: \"" + Excerpt(text) + "\" left out");
        }
    } else if (word == "sh") {
        const std::optional<uint32_t> ms = Milliseconds(first);
        if (!ms) return wrong();
        queued_.push_back(Item::Break(*ms));
    } else if (word == "p" || word == "a") {
        if (text.empty()) return wrong();
        Cue cue;
        cue.file = text;
        if (word == "p") {
            Play(cue);
        } else {
            QueueCue(std::move(cue));
        }
    } else if (word == "t") {
        const std::optional<uint32_t> hertz = Milliseconds(first);
        const std::optional<uint32_t> ms = Milliseconds(arguments.size() > 1 ? arguments[1] : "");
        if (!hertz || !ms) return wrong();
        QueueCue({true, {}, *hertz, *ms});
    } else if (word == "tts_pause") {
        engine_.Pause();
    } else if (word == "tts_resume") {
        engine_.Resume();
    } else if (word == "tts_reset") {
        Reset();
    } else if (word == "tts_set_speech_rate") {
        const std::optional<double> rate = Number(first);
        if (!rate) return wrong();
        SetRate(*rate);
    } else if (word == "tts_set_character_scale") {
        const std::optional<double> scale = Number(first);
        if (!scale || *scale <= 0) return wrong();
        characterScale_ = *scale;
    } else if (word == "tts_set_punctuations") {
        if (!SetPunctuation(first)) return wrong();
    } else if (word == "r") {
        // A rate change in the queue, for what is queued after it.
        const std::optional<double> rate = Number(first);
        if (!rate) return wrong();
        if (everOpened_) {
            const int32_t speed = DeviceSpeedForRate(*rate, defaultSpeed_, engine_.Profile().speed);
            queued_.push_back(Item::Speed(static_cast<uint32_t>(speed)));
        }
    } else if (word == "set_lang" || word == "set_next_lang" || word == "set_previous_lang") {
        // set_lang LANGUAGE [SAY], set_next_lang [SAY], set_previous_lang [SAY]
        const bool named = word == "set_lang";
        std::string wanted;
        if (named) {
            const auto alias = aliases_.find(first);
            wanted = alias != aliases_.end() ? alias->second : first;
        }
        if ((named && wanted.empty()) || !SetLanguage(wanted, word == "set_previous_lang" ? -1 : 1)) return wrong();
        const size_t say = named ? 1 : 0;
        if (arguments.size() > say && Flag(arguments[say]).value_or(false)) {
            Interrupt({Item::Text(engine_.Settings().language)});
        }
    } else if (word == "set_preferred_lang") {
        if (arguments.size() != 2) return wrong();
        aliases_[arguments[0]] = arguments[1];
    } else if (word == "list_lang") {
        std::string names;
        for (const std::string& language : engine_.Profile().languages) names += language + ", ";
        Interrupt({Item::Text(names)});
    } else if (word == "tts_split_caps" || word == "tts_capitalize" || word == "tts_allcaps" ||
               word == "tts_allcaps_beep") {
        const std::optional<bool> on = Flag(first);
        if (!on) return wrong();
        bool& setting = word == "tts_split_caps" ? style_.splitCaps
                        : word == "tts_capitalize" ? capitalLetterPitch_
                                                   : style_.capitalWordPitch;
        setting = *on;
    } else if (word == "tts_sync_state") {
        // punctuation, capitalize, all-caps beep, split caps, rate
        if (arguments.size() != 5) return wrong();
        const std::optional<bool> capitalize = Flag(arguments[1]);
        const std::optional<bool> allCaps = Flag(arguments[2]);
        const std::optional<bool> splitCaps = Flag(arguments[3]);
        const std::optional<double> rate = Number(arguments[4]);
        if (!capitalize || !allCaps || !splitCaps || !rate || !SetPunctuation(arguments[0])) return wrong();
        capitalLetterPitch_ = *capitalize;
        style_.capitalWordPitch = *allCaps;
        style_.splitCaps = *splitCaps;
        SetRate(*rate);
    } else {
        log_.Write("unknown command \"" + word + "\": skipped");
    }
}

void Server::Queue(const std::string& text) {
    Separate(queued_);
    AppendSpokenText(text, style_, Names(), queued_);
    queued_.push_back(Item::Mark(nextMark_++));
}

void Server::QueueCue(Cue cue) {
    if (sounds_ == nullptr) return;
    const uint32_t mark = nextMark_++;
    queued_.push_back(Item::Mark(mark));
    cues_[mark] = std::move(cue);
}

void Server::Interrupt(std::vector<Item> items) {
    engine_.Stop();
    engine_.Give({nextSequence_++, std::move(items)});
}

void Server::Stop() {
    engine_.Stop();
    queued_.clear();
    cues_.clear();
    if (sounds_ != nullptr) sounds_->Cut();
}

void Server::Reset() {
    Stop();
    style_ = TextStyle();
    capitalLetterPitch_ = false;
    characterScale_ = 1.0;
    SetRate(kDefaultRate);
}

void Server::SetRate(double rate) {
    rate_ = rate;
    ApplyRate();
}

void Server::ApplyRate() {
    if (!everOpened_) return;
    host::speech::VoiceSettings settings = engine_.Settings();
    settings.speed = DeviceSpeedForRate(rate_, defaultSpeed_, engine_.Profile().speed);
    if (settings != engine_.Settings()) engine_.SetSettings(settings);
}

bool Server::SetLanguage(const std::string& nameOrTag, int step) {
    const std::vector<std::string>& languages = engine_.Profile().languages;
    if (languages.empty()) return false;
    host::speech::VoiceSettings settings = engine_.Settings();
    if (!nameOrTag.empty()) {
        const std::optional<std::string> found = host::FindDeviceLanguage(nameOrTag, languages);
        if (!found) return false;
        settings.language = *found;
    } else {
        // The next or the one before among the device's, round.
        const auto at = std::find(languages.begin(), languages.end(), settings.language);
        const size_t index = at == languages.end() ? 0 : static_cast<size_t>(at - languages.begin());
        settings.language = languages[(index + languages.size() + step) % languages.size()];
    }
    engine_.SetSettings(settings);
    return true;
}

bool Server::SetPunctuation(const std::string& mode) {
    if (mode == "none") {
        style_.punctuation = Punctuation::None;
    } else if (mode == "some") {
        style_.punctuation = Punctuation::Some;
    } else if (mode == "all") {
        style_.punctuation = Punctuation::All;
    } else {
        return false;
    }
    return true;
}

void Server::Play(const Cue& cue) {
    if (sounds_ == nullptr) return;
    if (cue.tone) {
        sounds_->PlayTone(cue.hertz, cue.milliseconds);
    } else {
        sounds_->PlayFile(cue.file);
    }
}

void Server::MarkReached(uint64_t, uint32_t mark) {
    const auto cue = cues_.find(mark);
    if (cue == cues_.end()) return;
    Play(cue->second);
    cues_.erase(cue);
}

void Server::SequenceDone(uint64_t) {}

void Server::SequenceDropped(uint64_t, const std::vector<uint32_t>& marks, const std::string& why) {
    for (uint32_t mark : marks) cues_.erase(mark);
    // Where the device is not there, that has been told once already.
    if (engine_.IsOpen()) log_.Write("speech dropped: " + why);
}

void Server::DeviceLost(const std::string& why) { log_.Write("the synthesizer is gone (" + why + "); looking for it again"); }

void Server::DeviceBack(const std::string& port) { log_.Write("the synthesizer is back on " + port); }

}  // namespace emacspeak
