#include "system/platform_commands.h"

namespace cli {

// On Linux every program speaks through speech-dispatcher's module.
std::vector<Command> DeclarePlatformCommands(CLI::App&) { return {}; }

}  // namespace cli
