// A synthesizer for the module's tests: records what it is sent and speaks
// index marks only when the test says so, as the driver would report them.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "driver/synthesizer.h"

namespace speechd::testing {

class FakeSynthesizer final : public host::Synthesizer {
public:
    FakeSynthesizer();

    // What the driver reports after Open.
    host::DeviceProfile profile;
    std::string loadError;
    bool loadThrows = false;  // Load throws, as a failed allocation would
    int32_t openResult = 0;

    std::string Load(const std::string& libraryPath) override;
    int32_t Open(const std::string& portDescription) override;
    void Close() override;
    host::DeviceProfile Profile() override { return profile; }

    void Speak(const std::string& text) override;
    void StopSpeech() override;
    std::optional<int32_t> QueryReachedIndex() override;

    // Readable stand-ins for the driver's strings: "<i7>", "<w5>", ...
    std::string IndexCommand(uint16_t number) override { return "<i" + std::to_string(number) + ">"; }
    std::string SpeedCommand(int32_t speed) override { return "<w" + std::to_string(speed) + ">"; }
    std::string PitchCommand(int32_t pitch) override { return "<f" + std::to_string(pitch) + ">"; }
    std::string VolumeCommand(int32_t volume) override { return "<a" + std::to_string(volume) + ">"; }
    std::string VoiceCommand(const std::string& voice) override { return "<v " + voice + ">"; }
    std::string LanguageCommand(const std::string& language) override { return "<l " + language + ">"; }
    std::string FlushCommand() override { return "<r>"; }

    // The test's side.
    void SpeakMarks(int count);  // the device says the next `count` marks
    void SpeakEverything();
    void SetAnswering(bool answering);
    void BlockSpeak(bool blocked);  // Speak waits until unblocked
    void FailSpeak(bool failing);   // Speak throws, as a failed allocation would
    // Waits (up to a few seconds) until a Speak is held by BlockSpeak.
    bool WaitUntilStuck();
    // Waits (up to a few seconds) until the device has been sent `count`
    // marks in all; false when it was not.
    bool WaitForMarksSent(int count);
    std::vector<std::string> Sent();  // every Speak's text, StopSpeech as "<stop>"
    std::string LoadedLibrary();
    std::string OpenedPort();
    bool Closed();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> sent_;
    std::string library_;
    std::string port_;
    int32_t lastIndex_ = 0;
    int pending_ = 0;
    int marksSent_ = 0;
    bool answering_ = true;
    bool blocked_ = false;
    bool failing_ = false;
    bool stuck_ = false;
    bool closed_ = false;
};

}  // namespace speechd::testing
