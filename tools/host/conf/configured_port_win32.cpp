#include "system/configured_port.h"

namespace cli {

// speech-dispatcher is not there on Windows.
std::string ConfiguredPort(const std::string&) { return std::string(); }

}  // namespace cli
