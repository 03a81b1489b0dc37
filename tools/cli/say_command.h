// talvern say: speaks a text, follows it by its index marks and shows how
// far speech has got.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device_session.h"
#include "speech_plan.h"

namespace cli {

struct SayOptions {
    std::vector<std::string> text;  // empty: the file, else standard input
    std::string file;
    std::optional<std::string> voice;
    std::optional<std::string> language;
    std::optional<long long> speed;
    std::optional<long long> pitch;
    std::optional<long long> volume;
    MarkMode marks = MarkMode::Word;
    bool quiet = false;
};

// Returns the exit status; throws Failure.
int RunSay(const ConnectionOptions& connection, const SayOptions& options);

}  // namespace cli
