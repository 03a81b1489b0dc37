// The emulated synthesizer: what it does with the bytes it receives, what it
// has spoken, and the replies it has yet to send. Knows nothing of ptys or
// sockets; the caller passes the time in seconds since start.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language_codes.h"
#include "replies.h"
#include "speech.h"
#include "stream_parser.h"
#include "transcript.h"

namespace emulator {

struct DeviceSettings {
    std::vector<Language> languages;
    double rate = 1;
    double replyDelayMs = 0;
    // Replies go out one byte per 10 bit times at this speed; 0 sends them
    // whole.
    int baudDelay = 0;
    // Logs text as it arrives ("heard"), not only as it is spoken: on a paced
    // line, when each piece came off it.
    bool reportHeardText = false;
    ReplyScript indexReply;
    ReplyScript languageReply;
};

class Synthesizer {
public:
    // Speaks by the silent clock at the defaults' rate until UseSpeech.
    Synthesizer(const DeviceSettings& defaults, Transcript& transcript);
    void UseSpeech(std::unique_ptr<Speech> speech) { speech_ = std::move(speech); }

    void Receive(std::string_view bytes, double now);
    // Brings speech up to `now`.
    void Advance(double now);
    // Reply bytes whose time has come, in order.
    std::string TakeDueOutput(double now);
    // When something next happens on its own, if anything will.
    std::optional<double> NextDue() const;

    // Back to the defaults: nothing received, spoken, queued or scheduled.
    void Reset();
    // The line went away: replies still scheduled are lost.
    void DropOutput() { output_.clear(); }

    const std::string& Received() const { return received_; }
    const std::string& Spoken() const { return speech_->Spoken(); }
    int Pending() const { return speech_->Pending(); }
    bool Idle() const { return speech_->Idle(); }
    // Readable when speech has news that no clock foresaw; -1 when none.
    int WakeDescriptor() const { return speech_->WakeDescriptor(); }

    DeviceSettings& settings() { return settings_; }
    // False when speech keeps the audio's time.
    bool SetRate(double rate, double now);

private:
    struct ScheduledBytes {
        double due;
        std::string bytes;
    };

    void Apply(const DeviceEvent& event, double now);
    void Reply(const std::string& bytes, double now);
    void Report(const std::vector<Speech::Happening>& happened, double now);

    DeviceSettings defaults_;
    DeviceSettings settings_;
    Transcript& transcript_;
    StreamParser parser_;
    std::unique_ptr<Speech> speech_;
    std::string received_;
    std::deque<ScheduledBytes> output_;
};

}  // namespace emulator
