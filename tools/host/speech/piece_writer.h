// Turns planned pieces into the texts the driver's Speak is given, through
// its command builders, and keeps what the device was told: a setting goes
// out only where the device may hold another. Speech stopped before the
// device reached a piece may have taken that piece's commands with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "speech/sequence_plan.h"
#include "driver/synthesizer.h"

namespace host::c_api {

class PieceWriter {
public:
    explicit PieceWriter(Synthesizer& synthesizer) : synthesizer_(synthesizer) {}

    // The texts for piece number `serial` (counted up by the caller), its
    // index command `indexCommand` last. A language change ends a text: the
    // driver takes the language's character table when it builds the
    // command, and translates a whole text with the table it holds.
    std::vector<std::string> Render(const SpeechPiece& piece, uint64_t serial, const std::string& indexCommand);
    // The device was silenced having reached the pieces up to `lastReached`.
    void Stopped(uint64_t lastReached);
    // The device may hold anything (a new port, a device back after a loss).
    void Forget() { held_ = {}; }

private:
    enum Setting { kLanguage, kVoice, kSpeed, kPitch, kVolume, kSettings };
    struct Held {
        std::optional<std::string> language, voice;
        std::optional<int32_t> speed, pitch, volume;
        uint64_t sentIn[kSettings] = {};  // the piece that last sent each
    };

    // The commands that give the device `wanted` where it may differ.
    std::string Establish(const VoiceSettings& wanted, uint64_t serial);
    std::string Command(SpeechStep::Kind kind, int32_t value, uint64_t serial);

    Synthesizer& synthesizer_;
    Held held_;
};

}  // namespace host::c_api
