// The synthesizer as the driver library presents it through its exports.
#pragma once

#include "driver/driver_library.h"
#include "driver/synthesizer.h"

namespace host {

class DriverSynthesizer final : public Synthesizer {
public:
    Result<void> Load(const std::string& libraryPath) override;
    int32_t Open(const std::string& portDescription) override;
    void Close() override;
    DeviceProfile Profile() override;

    void Speak(const std::string& text) override;
    void StopSpeech() override;
    std::optional<int32_t> QueryReachedIndex() override;

    std::string IndexCommand(uint16_t number) override;
    std::string SpeedCommand(int32_t speed) override;
    std::string PitchCommand(int32_t pitch) override;
    std::string VolumeCommand(int32_t volume) override;
    std::string VoiceCommand(const std::string& voice) override;
    std::string LanguageCommand(const std::string& language) override;
    std::string FlushCommand() override;

    // The library itself, for what only a driver has: the object's identity
    // and the defaults the settings file gave.
    const DriverLibrary& library() const { return library_; }

private:
    DriverLibrary library_;
};

}  // namespace host
