// talvern sapi: the port of the SAPI 5 voice (Windows). With --port it
// checks that the synthesizer answers there, keeps the port for this user
// and rewrites the voice token's languages from what the device reports;
// without, it shows the port kept.
#pragma once

#include "commands/command.h"
#include "commands/device_session.h"

namespace cli {

int RunSapi(const ConnectionOptions& connection);

Command DeclareSapi(CLI::App& program);

}  // namespace cli
