#include "synthesizer.h"

#include <algorithm>

#include "speaking_clock.h"

namespace emulator {

Synthesizer::Synthesizer(const DeviceSettings& defaults, Transcript& transcript)
    : defaults_(defaults), settings_(defaults), transcript_(transcript),
      speech_(std::make_unique<SpeakingClock>(defaults.rate)) {}

void Synthesizer::Receive(std::string_view bytes, double now) {
    Advance(now);
    received_ += bytes;
    for (const DeviceEvent& event : parser_.Feed(bytes)) Apply(event, now);
}

void Synthesizer::Advance(double now) { Report(speech_->Advance(now), now); }

void Synthesizer::Report(const std::vector<Speech::Happening>& happened, double now) {
    for (const Speech::Happening& happening : happened) {
        if (happening.kind == Speech::Happening::Kind::TextSpoken) {
            transcript_.Log(now, "text", {{"text", happening.text}});
        } else if (happening.kind == Speech::Happening::Kind::UtteranceStarted) {
            const EspeakVoice& voice = happening.voice;
            transcript_.Log(now, "utterance", {{"voice", voice.name}, {"wpm", voice.wordsPerMinute},
                                               {"pitch", voice.pitch}, {"amplitude", voice.amplitude}});
        } else {
            transcript_.Log(now, "index-reached", {{"pending", happening.pending}});
        }
    }
}

void Synthesizer::Apply(const DeviceEvent& event, double now) {
    switch (event.kind) {
        case EventKind::Text:
            if (settings_.reportHeardText) transcript_.Log(now, "heard", {{"text", event.bytes}});
            speech_->QueueText(event.bytes);
            // Spoken at once when the rate is 0.
            return Advance(now);
        case EventKind::Speed:
            speech_->QueueSetting(Speech::Setting::Speed, event.value);
            return transcript_.Log(now, "speed", {{"value", event.value}});
        case EventKind::Pitch:
        case EventKind::Volume:
            speech_->QueueSetting(event.kind == EventKind::Pitch ? Speech::Setting::Pitch : Speech::Setting::Volume,
                                  event.letter);
            return transcript_.Log(now, event.kind == EventKind::Pitch ? "pitch" : "volume",
                                   {{"value", std::string(1, event.letter)}});
        case EventKind::Voice:
            speech_->QueueSetting(Speech::Setting::Voice, event.value);
            return transcript_.Log(now, "voice", {{"value", event.value}});
        case EventKind::VoiceOption:
            speech_->EndChunk();
            return transcript_.Log(now, "voice-option", {{"value", event.letter + std::to_string(event.value)}});
        case EventKind::IndexMark:
            speech_->QueueIndexMark();
            transcript_.Log(now, "index-sent", {{"pending", speech_->Pending()}});
            return Advance(now);
        case EventKind::IndexQuery: {
            int pending = speech_->Pending();
            std::optional<std::string> reply = settings_.indexReply.Choose(IndexReply(pending));
            if (reply) Reply(*reply, now);
            if (reply) return transcript_.Log(now, "index-query", {{"pending", pending}, {"reply", *reply}});
            return transcript_.Log(now, "index-query", {{"pending", pending}});
        }
        case EventKind::LanguageQuery: {
            std::optional<std::string> reply = settings_.languageReply.Choose(LanguageReply(settings_.languages));
            if (reply) Reply(*reply, now);
            if (reply) return transcript_.Log(now, "language-query", {{"reply", *reply}});
            return transcript_.Log(now, "language-query");
        }
        case EventKind::LanguageSwitch: {
            size_t position = static_cast<size_t>(event.value);
            bool known = position >= 1 && position <= settings_.languages.size();
            std::string name = known ? settings_.languages[position - 1].name : std::string();
            speech_->QueueSetting(Speech::Setting::Language, known ? settings_.languages[position - 1].code : 0);
            return transcript_.Log(now, "language", {{"value", event.value}, {"name", name}});
        }
        case EventKind::Flush:
            speech_->EndClause();
            return transcript_.Log(now, "flush");
        case EventKind::Stop: {
            Speech::Dropped dropped = speech_->Stop();
            if (!dropped.spokenPart.empty()) transcript_.Log(now, "text", {{"text", dropped.spokenPart}});
            return transcript_.Log(now, "stop", {{"dropped-marks", dropped.marks},
                                                 {"dropped-characters", dropped.unspokenCharacters}});
        }
        case EventKind::UpperQ:
        case EventKind::LowerQ:
            speech_->EndChunk();
            return transcript_.Log(now, event.kind == EventKind::UpperQ ? "upper-q" : "lower-q");
        case EventKind::Reset:
            speech_->EndClause();
            return transcript_.Log(now, "reset");
        case EventKind::Unknown:
            speech_->EndChunk();
            return transcript_.Log(now, "unknown", {{"value", event.bytes}});
    }
}

void Synthesizer::Reply(const std::string& bytes, double now) {
    double start = now + settings_.replyDelayMs / 1000.0;
    if (settings_.baudDelay <= 0) {
        output_.push_back({start, bytes});
        return;
    }
    double byteTime = 10.0 / settings_.baudDelay;
    // One line: a reply waits for the bytes of the one before.
    if (!output_.empty()) start = std::max(start, output_.back().due);
    for (size_t i = 0; i < bytes.size(); ++i) {
        output_.push_back({start + static_cast<double>(i + 1) * byteTime, bytes.substr(i, 1)});
    }
}

std::string Synthesizer::TakeDueOutput(double now) {
    std::string due;
    // Replies leave in the order they were made, each after its delay.
    while (!output_.empty() && output_.front().due <= now) {
        due += output_.front().bytes;
        output_.pop_front();
    }
    return due;
}

std::optional<double> Synthesizer::NextDue() const {
    std::optional<double> due = speech_->NextDue();
    if (!output_.empty() && (!due || output_.front().due < *due)) due = output_.front().due;
    return due;
}

void Synthesizer::Reset() {
    settings_ = defaults_;
    parser_.Reset();
    speech_->Clear(defaults_.rate);
    received_.clear();
    output_.clear();
}

bool Synthesizer::SetRate(double rate, double now) {
    Advance(now);
    if (!speech_->SetRate(rate)) return false;
    settings_.rate = rate;
    return true;
}

}  // namespace emulator
