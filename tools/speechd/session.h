// The command loop: reads the server's commands on standard input and
// answers each on standard output, handing messages to the speaking thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device_link.h"
#include "line_reader.h"
#include "log.h"
#include "module_config.h"
#include "output_channel.h"
#include "speaker.h"
#include "speech_settings.h"
#include "driver/synthesizer.h"

namespace speechd {

// The longest piece of text in one Speak: at 9600 baud its write takes well
// under the 100 ms in which a STOP must reach the device.
constexpr size_t kMaxPieceBytes = 80;

class Session {
public:
    Session(int input, OutputChannel& output, host::Synthesizer& synthesizer, ModuleConfig config, Log& log,
            SpeakerTiming timing = {});
    ~Session();

    // Answers commands until QUIT or the end of the input, then silences and
    // closes the device. False when it ended early on a failure of its own
    // (memory or the system), which it has logged.
    bool Run();

private:
    using Hold = OutputChannel::Hold;

    // False when the module should end.
    bool Handle(const std::string& command);
    void Init(const Hold& hold);
    bool Audio(const Hold& hold);
    bool LogLevel(const Hold& hold);
    void ListVoices(const Hold& hold);
    bool Set(const Hold& hold);
    bool Speak(const Hold& hold, const std::string& kind);
    void ReportUnusableSettings(const SpeechSettings& previous);
    void End();

    LineReader input_;
    OutputChannel& output_;
    host::Synthesizer& synthesizer_;
    const ModuleConfig config_;
    Log& log_;
    DeviceLink link_;
    Speaker speaker_;
    std::optional<host::DeviceProfile> profile_;  // once the device is open
    SpeechSettings settings_;
    std::set<std::string> unusedReported_;  // names of settings logged as left alone
};

}  // namespace speechd
