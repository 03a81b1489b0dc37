// The commands only one system has: on Windows, the SAPI 5 voice's port.
#pragma once

#include <vector>

#include "commands/command.h"

namespace cli {

std::vector<Command> DeclarePlatformCommands(CLI::App& program);

}  // namespace cli
