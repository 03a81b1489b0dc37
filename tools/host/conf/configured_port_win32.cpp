#include "conf/configured_port.h"

namespace host {

// speech-dispatcher is not there on Windows.
std::string ConfiguredPort(const std::string&) { return std::string(); }

}  // namespace host
