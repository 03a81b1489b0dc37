// The synthesizer for the hosts' tests: records what it is sent, in readable
// stand-ins for the driver's commands ("<i7>", "<w5>", ...), and answers
// position queries as the driver does: the last mark number sent less the
// marks still pending, nothing once stopped until a mark is sent. The device
// speaks its marks when the test says so, or, given a clock, at a steady
// pace on it. Safe to use from a test's thread and a host's at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "driver/synthesizer.h"

namespace fake {

class FakeSynthesizer final : public host::Synthesizer {
public:
    using Clock = std::chrono::steady_clock;

    FakeSynthesizer();

    // Set before use. What the driver reports after Open.
    host::DeviceProfile profile;
    std::string loadError;
    bool loadThrows = false;  // Load throws, as a failed allocation would
    int32_t openResult = 0;
    // Given, the device speaks `charactersPerSecond` on this clock, each
    // text once the one before is said, and a mark once its text is.
    std::function<Clock::time_point()> clock;
    double charactersPerSecond = 16;
    // Called at every query before it is answered, and at every Open (a
    // test's clock may move).
    std::function<void()> onQuery;
    std::function<void()> onOpen;

    host::Result<void> Load(const std::string& libraryPath) override;
    int32_t Open(const std::string& portDescription) override;
    void Close() override;
    host::DeviceProfile Profile() override { return profile; }

    void Speak(const std::string& text) override;
    void StopSpeech() override;
    std::optional<int32_t> QueryReachedIndex() override;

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
    std::string Written();            // the same, joined
    void ClearSent();
    int MarksSent();
    int Queries();
    // With a clock: when the device spoke each mark sent, in order.
    std::vector<Clock::time_point> MarkTimes();
    std::string LoadedLibrary();
    std::string OpenedPort();
    int Opens();
    bool Closed();

private:
    int PendingLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> sent_;
    std::string library_;
    std::string port_;
    int32_t lastIndex_ = 0;
    int pending_ = 0;
    int marksSent_ = 0;
    int queries_ = 0;
    int opens_ = 0;
    // With a clock: when the pending marks are spoken, and when the device
    // has said all it was given.
    std::deque<Clock::time_point> spokenAt_;
    std::vector<Clock::time_point> markTimes_;
    Clock::time_point saidAll_;
    bool answering_ = true;
    bool blocked_ = false;
    bool failing_ = false;
    bool stuck_ = false;
    bool closed_ = false;
};

}  // namespace fake
