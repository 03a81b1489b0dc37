// The port that speech-dispatcher's module configuration (talvern.conf)
// names, which a person with the synthesizer has most likely set.
#pragma once

#include <string>

namespace cli {

// From `path`, or when it is empty from the user's configuration, else the
// system's; empty when none is found or it names no port. Windows has none.
std::string ConfiguredPort(const std::string& path);

}  // namespace cli
