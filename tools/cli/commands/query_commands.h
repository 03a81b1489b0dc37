// talvern voices, languages and info: what the driver and the synthesizer
// offer, and the values in force.
#pragma once

#include "commands/command.h"
#include "commands/device_session.h"

namespace cli {

int RunVoices(const ConnectionOptions& connection);
int RunLanguages(const ConnectionOptions& connection);
int RunInfo(const ConnectionOptions& connection);

Command DeclareVoices(CLI::App& program);
Command DeclareLanguages(CLI::App& program);
Command DeclareInfo(CLI::App& program);

}  // namespace cli
