// The module's configuration file, talvern.conf, in the form speech-dispatcher
// uses for its own: one `Key value` a line, the value quoted or not, `#` for
// comments.
#pragma once

#include <string>
#include <string_view>

#include "log.h"

namespace speechd {

struct ModuleConfig {
    std::string port = "/dev/ttyUSB0:9600,n,8,1";  // TalvernPort
    std::string library = TALVERN_DEFAULT_LIBRARY;  // TalvernLibrary
};

// Keys are matched case ignored; an unknown key or a line without a value is
// logged and skipped.
ModuleConfig ParseModuleConfig(std::string_view text, Log& log);
// A file that cannot be read is logged and gives the defaults.
ModuleConfig ReadModuleConfig(const std::string& path, Log& log);

}  // namespace speechd
