// What a host that speaks needs of the synthesizer: the driver library's
// operations, behind an interface so that a host's protocol and pacing can
// be tested against a fake (DriverSynthesizer is the real one). Every call
// comes from one thread at a time, as the driver's contract asks; that may
// be a host's worker thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace host {

struct VoiceDefaults {
    std::string name;
    int32_t speed = 0;
    int32_t pitch = 0;
    int32_t volume = 0;
};

struct Range {
    int32_t min = 0;
    int32_t max = 0;
};

// The settings the driver read from its settings file at Open.
struct DriverDefaults {
    std::string voice;
    std::string language;
    int32_t speed = 0;
    int32_t pitch = 0;
    int32_t volume = 0;
};

// What the driver reports after Open; it does not change until the next Open.
struct DeviceProfile {
    std::vector<VoiceDefaults> voices;
    std::vector<std::string> languages;
    Range speed;
    Range pitch;
    Range volume;
    // GetUpperCasePitchIncrement, for a capital letter's pitch (capital_pitch.h).
    uint16_t upperCasePitchIncrement = 0;
    DriverDefaults defaults;
};

class Synthesizer {
public:
    virtual ~Synthesizer() = default;

    // Fails when the library cannot be used, saying why.
    virtual Result<void> Load(const std::string& libraryPath) = 0;
    // The driver's result: 0, or 143 when the port cannot be opened.
    virtual int32_t Open(const std::string& portDescription) = 0;
    virtual void Close() = 0;
    virtual DeviceProfile Profile() = 0;

    virtual void Speak(const std::string& text) = 0;
    virtual void StopSpeech() = 0;
    // Asks the device how far it has got: the number of the last index mark
    // spoken, or nothing when the device gave no usable answer.
    virtual std::optional<int32_t> QueryReachedIndex() = 0;

    // The driver's command builders; each result is a copy.
    virtual std::string IndexCommand(uint16_t number) = 0;
    virtual std::string SpeedCommand(int32_t speed) = 0;
    virtual std::string PitchCommand(int32_t pitch) = 0;
    virtual std::string VolumeCommand(int32_t volume) = 0;
    virtual std::string VoiceCommand(const std::string& voice) = 0;
    virtual std::string LanguageCommand(const std::string& language) = 0;
    virtual std::string FlushCommand() = 0;
};

}  // namespace host
