// The port that speech-dispatcher's module configuration (talvern.conf)
// names, which a person with the synthesizer has most likely set; read as
// the module reads it.
#pragma once

#include <string>

namespace host {

// From `path`, or when it is empty from the user's configuration, else the
// system's; empty when no file is found. Windows has none.
std::string ConfiguredPort(const std::string& path);

}  // namespace host
