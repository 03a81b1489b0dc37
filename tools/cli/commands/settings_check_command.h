// talvern check-settings FILE: the findings of CheckSettingsFile, one a
// line, for the file the driver reads or the one named.
#pragma once

#include <string>

#include "commands/command.h"

namespace cli {

// Checks `file`, or the settings file of the library, and prints the
// findings; the exit status tells whether there were any.
int RunCheckSettings(const ConnectionOptions& connection, const std::string& file);
Command DeclareCheckSettings(CLI::App& program);

}  // namespace cli
