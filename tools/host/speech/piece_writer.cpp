#include "speech/piece_writer.h"

namespace host::speech {

void PieceWriter::Speak(const std::string& text, size_t& bytes) {
    if (text.empty()) return;
    synthesizer_.Speak(text);
    bytes += text.size();
}

std::string PieceWriter::Commands(const VoiceSettings& wanted, uint64_t serial) {
    std::string commands;
    // The voice rule: a voice brings its own speed, pitch and volume on the
    // device, so after one those are what the device holds no longer.
    if (!wanted.voice.empty() && held_.voice != wanted.voice) {
        commands += synthesizer_.VoiceCommand(wanted.voice);
        held_.voice = wanted.voice;
        held_.sentIn[kVoice] = serial;
        held_.speed.reset();
        held_.pitch.reset();
        held_.volume.reset();
    }
    const auto number = [&](std::optional<int32_t>& held, int32_t value, Setting setting, auto command) {
        if (held == value) return;
        commands += (synthesizer_.*command)(value);
        held = value;
        held_.sentIn[setting] = serial;
    };
    number(held_.speed, wanted.speed, kSpeed, &Synthesizer::SpeedCommand);
    number(held_.pitch, wanted.pitch, kPitch, &Synthesizer::PitchCommand);
    number(held_.volume, wanted.volume, kVolume, &Synthesizer::VolumeCommand);
    return commands;
}

size_t PieceWriter::Establish(const VoiceSettings& wanted, uint64_t serial) {
    size_t bytes = 0;
    std::string text;
    if (!wanted.language.empty() && held_.language != wanted.language) {
        text = synthesizer_.LanguageCommand(wanted.language);
        held_.language = wanted.language;
        held_.sentIn[kLanguage] = serial;
    }
    Speak(text + Commands(wanted, serial), bytes);
    return bytes;
}

size_t PieceWriter::Write(const SpeechPiece& piece, uint64_t serial, const std::string& indexCommand) {
    size_t bytes = 0;
    std::string text;
    for (const SpeechText& part : piece.texts) {
        const VoiceSettings& wanted = part.settings;
        if (!wanted.language.empty() && held_.language != wanted.language) {
            // The driver takes the language's character table when it
            // builds the command and translates a whole text with the table
            // it holds: what came before goes first.
            Speak(text, bytes);
            text = synthesizer_.LanguageCommand(wanted.language);
            held_.language = wanted.language;
            held_.sentIn[kLanguage] = serial;
        }
        text += Commands(wanted, serial);
        text += part.text;
    }
    if (EndsClause(piece)) text += synthesizer_.FlushCommand();
    Speak(text + indexCommand, bytes);
    return bytes;
}

void PieceWriter::Stopped(uint64_t lastReached) {
    if (held_.sentIn[kLanguage] > lastReached) held_.language.reset();
    if (held_.sentIn[kVoice] > lastReached) held_.voice.reset();
    if (held_.sentIn[kSpeed] > lastReached) held_.speed.reset();
    if (held_.sentIn[kPitch] > lastReached) held_.pitch.reset();
    if (held_.sentIn[kVolume] > lastReached) held_.volume.reset();
}

}  // namespace host::speech
