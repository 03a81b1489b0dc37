// talvern say: speaks a text, follows it by its index marks and shows how
// far speech has got.
#pragma once

#include <string>
#include <vector>

#include "device_session.h"
#include "speech_plan.h"
#include "voice_settings.h"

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

}  // namespace cli
