// talvern.conf, the configuration of speech-dispatcher's module, in the form
// speech-dispatcher uses for its own: one `Key value` a line, the value
// quoted or not, `#` for comments. The module reads it to speak; the
// command-line host reads the port a person has most likely set there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "port/line_settings.h"

namespace host {

struct TalvernConf {
    std::string port = std::string("/dev/ttyUSB0:") + kDefaultLineSettings;  // TalvernPort
    std::string library;                            // TalvernLibrary; empty: the host's own choice
};

// What a reader tells along the way: a problem (a line skipped, a file that
// cannot be read) or a note (an unknown key). Empty: nothing is told.
enum class ConfMessage { Problem, Note };
using ConfMessageSink = std::function<void(ConfMessage, const std::string&)>;

// The values the text sets over `base`. Keys are matched case ignored; an
// unknown key or a line without a value is told and skipped.
TalvernConf ParseTalvernConf(std::string_view text, TalvernConf base, const ConfMessageSink& messages = {});
// A file that cannot be read is told and gives `base`.
TalvernConf ReadTalvernConf(const std::string& path, TalvernConf base, const ConfMessageSink& messages = {});

}  // namespace host
