// talvern voices, languages and info: what the driver and the synthesizer
// offer, and the values in force.
#pragma once

#include "device_session.h"

namespace cli {

int RunVoices(const ConnectionOptions& connection);
int RunLanguages(const ConnectionOptions& connection);
int RunInfo(const ConnectionOptions& connection);

}  // namespace cli
