// talvern say: speaks a text, follows it by its index marks and shows how
// far speech has got.
#pragma once

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/device_session.h"
#include "say/speech_plan.h"
#include "commands/voice_settings.h"

namespace cli {

struct SayOptions {
    std::vector<std::string> text;  // empty: the file, else standard input
    std::string file;
    VoiceChoice voice;
    MarkMode marks = MarkMode::Word;
    bool quiet = false;
    // "@" in the text reaches the synthesizer as the start of its commands.
    bool deviceCommands = false;
};

// Returns the exit status; throws Failure.
int RunSay(const ConnectionOptions& connection, const SayOptions& options);
Command DeclareSay(CLI::App& program);

}  // namespace cli
