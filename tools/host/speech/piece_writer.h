// Writes planned pieces to the driver through its command builders, and
// keeps what the device was told: a setting goes out only where the device
// may hold another, in front of the text that needs it. The voice rule and
// the flush rule are here. Speech stopped before the device reached a piece
// may have taken that piece's commands with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/synthesizer.h"
#include "speech/sequence_plan.h"
#include "speech/voice_settings.h"

namespace host::speech {

class PieceWriter {
public:
    explicit PieceWriter(Synthesizer& synthesizer) : synthesizer_(synthesizer) {}

    // Speaks piece number `serial` (counted up by the caller, from 1), with
    // `indexCommand` last; the bytes written.
    size_t Write(const SpeechPiece& piece, uint64_t serial, const std::string& indexCommand);
    // Speaks what gives the device `wanted` where it may hold another, as
    // part of piece `serial` (0: before every piece); the bytes written.
    size_t Establish(const VoiceSettings& wanted, uint64_t serial);
    // The device was silenced having reached the pieces up to `lastReached`.
    void Stopped(uint64_t lastReached);
    // The device may hold anything (a new port, a device back after a loss).
    void Forget() { held_ = {}; }

    // The flush rule: a clause's end before a silence, where the plan asks
    // for one and at the end of a sequence, so that a device that waits for
    // one says everything, and says it before what follows.
    static bool EndsClause(const SpeechPiece& piece) {
        return piece.endsSequence || piece.breakMs != 0 || piece.clauseEnd;
    }

private:
    enum Setting { kLanguage, kVoice, kSpeed, kPitch, kVolume, kSettings };
    struct Held {
        std::optional<std::string> language, voice;
        std::optional<int32_t> speed, pitch, volume;
        uint64_t sentIn[kSettings] = {};  // the piece that last sent each
    };

    // The commands for `wanted` that do not change the language.
    std::string Commands(const VoiceSettings& wanted, uint64_t serial);
    void Speak(const std::string& text, size_t& bytes);

    Synthesizer& synthesizer_;
    Held held_;
};

}  // namespace host::speech
