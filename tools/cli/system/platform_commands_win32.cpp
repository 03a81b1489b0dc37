#include "system/platform_commands.h"

#include "commands/sapi_command.h"

namespace cli {

std::vector<Command> DeclarePlatformCommands(CLI::App& program) { return {DeclareSapi(program)}; }

}  // namespace cli
