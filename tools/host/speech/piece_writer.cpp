#include "speech/piece_writer.h"

namespace host::c_api {

std::string PieceWriter::Command(SpeechStep::Kind kind, int32_t value, uint64_t serial) {
    switch (kind) {
        case SpeechStep::Kind::Speed:
            held_.speed = value;
            held_.sentIn[kSpeed] = serial;
            return synthesizer_.SpeedCommand(value);
        case SpeechStep::Kind::Pitch:
            held_.pitch = value;
            held_.sentIn[kPitch] = serial;
            return synthesizer_.PitchCommand(value);
        case SpeechStep::Kind::Volume:
            held_.volume = value;
            held_.sentIn[kVolume] = serial;
            return synthesizer_.VolumeCommand(value);
        default: return {};
    }
}

std::string PieceWriter::Establish(const VoiceSettings& wanted, uint64_t serial) {
    std::string commands;
    if (!wanted.language.empty() && held_.language != wanted.language) {
        commands += synthesizer_.LanguageCommand(wanted.language);
        held_.language = wanted.language;
        held_.sentIn[kLanguage] = serial;
    }
    // A voice brings its own speed, pitch and volume on the device.
    const bool newVoice = !wanted.voice.empty() && held_.voice != wanted.voice;
    if (newVoice) {
        commands += synthesizer_.VoiceCommand(wanted.voice);
        held_.voice = wanted.voice;
        held_.sentIn[kVoice] = serial;
    }
    if (newVoice || held_.speed != wanted.speed) commands += Command(SpeechStep::Kind::Speed, wanted.speed, serial);
    if (newVoice || held_.pitch != wanted.pitch) commands += Command(SpeechStep::Kind::Pitch, wanted.pitch, serial);
    if (newVoice || held_.volume != wanted.volume) {
        commands += Command(SpeechStep::Kind::Volume, wanted.volume, serial);
    }
    return commands;
}

std::vector<std::string> PieceWriter::Render(const SpeechPiece& piece, uint64_t serial,
                                             const std::string& indexCommand) {
    std::vector<std::string> texts;
    std::string text = Establish(piece.start, serial);
    for (const SpeechStep& step : piece.steps) {
        if (step.kind == SpeechStep::Kind::Text) {
            text += step.text;
        } else if (step.kind == SpeechStep::Kind::Language) {
            if (!text.empty()) texts.push_back(std::move(text));
            text = synthesizer_.LanguageCommand(step.text);
            held_.language = step.text;
            held_.sentIn[kLanguage] = serial;
        } else {
            text += Command(step.kind, step.value, serial);
        }
    }
    // A clause's end before a silence and at the end, so that a device that
    // waits for one says everything.
    if (piece.endsSequence || piece.breakMs != 0) text += synthesizer_.FlushCommand();
    texts.push_back(text + indexCommand);
    return texts;
}

void PieceWriter::Stopped(uint64_t lastReached) {
    if (held_.sentIn[kLanguage] > lastReached) held_.language.reset();
    if (held_.sentIn[kVoice] > lastReached) held_.voice.reset();
    if (held_.sentIn[kSpeed] > lastReached) held_.speed.reset();
    if (held_.sentIn[kPitch] > lastReached) held_.pitch.reset();
    if (held_.sentIn[kVolume] > lastReached) held_.volume.reset();
}

}  // namespace host::c_api
