#include "session.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "speech/capital_pitch.h"
#include "text/language_table.h"
#include "message_chunks.h"
#include "settings_mapping.h"
#include "spelling.h"
#include "ssml.h"
#include "text_util.h"

namespace speechd {

namespace {

std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + separator.size();
    std::string joined;
    joined.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += separator;
        joined += lines[i];
    }
    return joined;
}

std::string ListOf(const std::vector<std::string>& names) { return names.empty() ? "none" : Join(names, ", "); }

std::vector<std::string> VoiceNames(const host::DeviceProfile& profile) {
    std::vector<std::string> names;
    for (const host::VoiceDefaults& voice : profile.voices) names.push_back(voice.name);
    return names;
}

// What a KEY or SOUND_ICON message says: its name, as words ("shift_a",
// "kp-enter"); a one-character key as it is.
std::string NameAsWords(std::string name) {
    if (name.size() > 1) std::replace_if(name.begin(), name.end(), [](char c) { return c == '_' || c == '-'; }, ' ');
    return name;
}

// The pieces of a message, spelled where the settings ask, with the
// characters' names in the language the device will speak.
std::vector<Chunk> MessageChunks(const std::string& kind, const std::vector<std::string>& lines,
                                 const SpeechSettings& settings, const std::string& deviceLanguage) {
    const host::CharacterNames& names = host::CharacterNamesFor(host::TagForDeviceLanguage(deviceLanguage));
    if (kind == "SPEAK") {
        const std::vector<SsmlPart> parts = ParseSsml(Join(lines, "\n"));
        return settings.spelling ? SpellIntoChunks(parts, names, settings.capitals)
                                 : SplitIntoChunks(parts, kMaxPieceBytes);
    }
    const std::string line = lines.empty() ? std::string() : lines.front();
    if (kind == "CHAR") return CharacterChunks(line, names, settings.capitals, kMaxPieceBytes);
    return SplitIntoChunks({{SsmlPart::Kind::Text, NameAsWords(line)}}, kMaxPieceBytes);
}

// What the log says of a setting the module leaves alone.
std::string UnusedSettingNote(const std::string& line) {
    if (SettingName(line) == "punctuation_mode") {
        return "SET " + line + " left to speech-dispatcher, whose symbol preprocessing names punctuation";
    }
    return "SET " + line + " accepted; the synthesizer has no use for it";
}

}  // namespace

Session::Session(int input, OutputChannel& output, host::Synthesizer& synthesizer, ModuleConfig config, Log& log,
                 SpeakerTiming timing)
    : input_(input),
      output_(output),
      synthesizer_(synthesizer),
      config_(std::move(config)),
      log_(log),
      link_(synthesizer, config_.port),
      speaker_(synthesizer, link_, output, log, timing) {}

Session::~Session() { End(); }

bool Session::Run() {
    bool failed = false;
    try {
        while (std::optional<std::string> command = input_.ReadLine()) {
            if (!Handle(*command)) break;
        }
    } catch (const std::exception& error) {
        // Half a command or block may be read: the exchange is out of step,
        // so the module ends as on QUIT rather than guess at what follows.
        log_.Error(std::string("ending after a failure: ") + error.what());
        failed = true;
    }
    End();
    return !failed;
}

void Session::End() {
    speaker_.Shutdown();
    link_.Close();
    profile_.reset();
}

bool Session::Handle(const std::string& command) {
    if (command == "STOP") {
        Hold hold = output_.Exchange();
        if (output_.EndMessage(hold, "703 STOP\n")) speaker_.Interrupt();
        return true;
    }
    if (command == "PAUSE") {
        Hold hold = output_.Exchange();
        const uint64_t id = output_.CurrentMessage(hold);
        if (id == 0) return true;
        // Without a resume point left the message pauses where it is, at
        // once, rather than keep the server waiting for its end: the server
        // resumes it after the last mark reported (from its start when there
        // is none). A stop would not do: the server resumes the message all
        // the same, after telling the client it was cancelled.
        if (speaker_.ResumePointAhead(id)) {
            speaker_.RequestPause(id);
        } else if (output_.EndMessage(hold, "704 PAUSE\n")) {
            speaker_.Interrupt();
        }
        return true;
    }
    Hold hold = output_.Exchange();
    if (command == "INIT") {
        Init(hold);
        return true;
    }
    if (command == "AUDIO") return Audio(hold);
    if (command == "LOGLEVEL") return LogLevel(hold);
    if (command == "LIST VOICES") {
        ListVoices(hold);
        return true;
    }
    if (command == "SET") return Set(hold);
    if (command == "SPEAK" || command == "CHAR" || command == "KEY" || command == "SOUND_ICON") {
        return Speak(hold, command);
    }
    if (command == "QUIT") {
        output_.Send(hold, "210 OK QUIT\n");
        return false;
    }
    log_.Error("unknown command \"" + command + "\"");
    output_.Send(hold, "300 ERR UNKNOWN COMMAND\n");
    return true;
}

void Session::Init(const Hold& hold) {
    if (profile_) {
        output_.Send(hold, "299 OK LOADED SUCCESSFULLY\n");
        return;
    }
    host::Result<void> ready = synthesizer_.Load(config_.library);
    if (ready) ready = link_.Open();
    if (!ready) {
        log_.Error(ready.problem().message);
        output_.Send(hold, "399-" + ready.problem().message + "\n399 ERR CANT INIT MODULE\n");
        return;
    }
    profile_ = synthesizer_.Profile();
    speaker_.Start();
    std::string lines = "299-talvern: synthesizer on " + config_.port + "\n299-voices: " +
                        ListOf(VoiceNames(*profile_)) + "\n299-languages: " + ListOf(profile_->languages) + "\n";
    if (profile_->languages.empty()) {
        log_.Error("the synthesizer listed no languages: it will speak in the language it is set to");
    }
    log_.Info("speaking on " + config_.port);
    output_.Send(hold, lines + "299 OK LOADED SUCCESSFULLY\n");
}

bool Session::Audio(const Hold& hold) {
    output_.Send(hold, "207 OK RECEIVING AUDIO SETTINGS\n");
    const std::optional<std::vector<std::string>> lines = input_.ReadBlock();
    if (!lines) return false;
    // The synthesizer speaks through its own loudspeaker: it has no audio
    // to give the server, and every other method is the device's own.
    if (std::find(lines->begin(), lines->end(), "audio_output_method=server") != lines->end()) {
        output_.Send(hold, "300-the synthesizer plays its speech itself, not through the server\n300 MODULE ERROR\n");
    } else {
        output_.Send(hold, "203 OK AUDIO INITIALIZED\n");
    }
    return true;
}

bool Session::LogLevel(const Hold& hold) {
    output_.Send(hold, "207 OK RECEIVING LOGLEVEL SETTINGS\n");
    const std::optional<std::vector<std::string>> lines = input_.ReadBlock();
    if (!lines) return false;
    for (const std::string& line : *lines) {
        if (!StartsWith(line, "log_level=")) continue;
        if (const std::optional<long> level = ParseWholeInteger(line.substr(10))) log_.SetLevel(static_cast<int>(*level));
    }
    output_.Send(hold, "203 OK LOGLEVEL SET\n");
    return true;
}

// One line for each voice in each of the device's languages: any voice
// speaks any language on this synthesizer.
void Session::ListVoices(const Hold& hold) {
    std::string lines;
    if (profile_) {
        std::vector<std::string> tags;
        for (const std::string& language : profile_->languages) {
            const std::string tag = host::TagForDeviceLanguage(language);
            if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
        }
        if (tags.empty()) tags.push_back("en");
        for (const host::VoiceDefaults& voice : profile_->voices) {
            for (const std::string& tag : tags) lines += "200-" + voice.name + "\t" + tag + "\tnone\n";
        }
    }
    output_.Send(hold, lines + "200 OK VOICE LIST SENT\n");
}

bool Session::Set(const Hold& hold) {
    output_.Send(hold, "203 OK RECEIVING SETTINGS\n");
    const std::optional<std::vector<std::string>> lines = input_.ReadBlock();
    if (!lines) return false;
    const SpeechSettings previous = settings_;
    std::vector<std::string> unused;
    if (!ApplySettingLines(settings_, *lines, &unused)) {
        log_.Error("SET refused: " + Join(*lines, " "));
        output_.Send(hold, "303 ERROR INVALID PARAMETER OR VALUE\n");
        return true;
    }
    ReportUnusableSettings(previous);
    for (const std::string& line : unused) {
        if (unusedReported_.insert(std::string(SettingName(line))).second) log_.Info(UnusedSettingNote(line));
    }
    output_.Send(hold, "203 OK SETTINGS RECEIVED\n");
    return true;
}

void Session::ReportUnusableSettings(const SpeechSettings& previous) {
    if (!profile_) return;
    if (settings_.language != previous.language && !IsNoLanguage(settings_.language) &&
        !host::DeviceLanguageFor(settings_.language, profile_->languages)) {
        log_.Error("no synthesizer language for \"" + settings_.language + "\" (the synthesizer has " +
                   ListOf(profile_->languages) + "); speaking " + MapSettings(settings_, *profile_).language);
    }
    if (settings_.synthesisVoice != previous.synthesisVoice && !settings_.synthesisVoice.empty() &&
        FindVoice(*profile_, settings_.synthesisVoice) == nullptr) {
        log_.Error("no synthesizer voice \"" + settings_.synthesisVoice + "\" (the synthesizer has " +
                   ListOf(VoiceNames(*profile_)) + ")");
    }
}

bool Session::Speak(const Hold& hold, const std::string& kind) {
    output_.Send(hold, "202 OK RECEIVING MESSAGE\n");
    const std::optional<std::vector<std::string>> lines = input_.ReadBlock();
    if (!lines) return false;
    if (!profile_ || output_.CurrentMessage(hold) != 0) {
        log_.Error(profile_ ? "a message came while another was being spoken" : "a message came before INIT");
        output_.Send(hold, "301 ERROR CANT SPEAK\n");
        return true;
    }
    SpeechJob job;
    job.settings = MapSettings(settings_, *profile_);
    try {
        job.chunks = MessageChunks(kind, *lines, settings_, job.settings.language);
    } catch (const std::bad_alloc&) {
        // The whole block has been read: the exchange goes on.
        log_.Error("a message too large for the memory left; not spoken");
        output_.Send(hold, "301 ERROR CANT SPEAK\n");
        return true;
    }
    // The device's levels are 16-bit; the pitch in force lies within them.
    job.capitalPitch = host::CapitalLetterPitch(
        static_cast<uint16_t>(job.settings.pitch), profile_->upperCasePitchIncrement,
        {static_cast<uint16_t>(profile_->pitch.min), static_cast<uint16_t>(profile_->pitch.max)});
    job.id = output_.StartMessage(hold);
    output_.Send(hold, "200 OK SPEAKING\n");
    speaker_.Enqueue(std::move(job));
    return true;
}

}  // namespace speechd
