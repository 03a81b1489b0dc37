// talvern: makes the synthesizer speak through the driver library, as a
// screen reader would, and tells what the driver and the synthesizer offer.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <vector>

#include "commands/detect_command.h"
#include "commands/query_commands.h"
#include "commands/say_command.h"
#include "commands/settings_check_command.h"
#include "exit_codes.h"
#include "port/line_settings.h"
#include "system/platform_commands.h"

namespace {

using cli::ExitCode;

int Report(const cli::Failure& failure) {
    std::cerr << "talvern: " << failure.message << '\n';
    return static_cast<int>(failure.code);
}

// CLI11 reports in several lines; one line, with the status of its kind.
int Report(const CLI::ParseError& error) {
    const bool number = dynamic_cast<const CLI::ConversionError*>(&error) != nullptr;
    return Report(cli::Failure{number ? ExitCode::BadNumber : ExitCode::Usage,
                               std::string(error.what()) + " (see talvern --help)"});
}

int Run(int argc, char** argv) {
    CLI::App app("Makes the TALVERN speech synthesizer speak, through its driver library.", "talvern");
    app.set_version_flag("--version", "talvern " TALVERN_VERSION);
    app.require_subcommand(1);
    app.fallthrough();
    app.footer(std::string("Without --port, on Linux, talvern starts talvern-emulator on a pseudo-terminal and "
                           "uses it; for say it speaks aloud where the machine has sound.\n\n") +
               cli::ExitCodeHelp());

    cli::ConnectionOptions connection;
    app.add_option("--port", connection.port,
                   std::string("The synthesizer's port and line settings, e.g. /dev/ttyUSB0:") +
                       host::kDefaultLineSettings + " or COM3:" + host::kDefaultLineSettings)
        ->type_name("DESC");
    app.add_option("--library", connection.library,
                   "The driver library to load (default: the one installed with talvern)")
        ->type_name("PATH");

    // Each command declares its own subcommand and options.
    std::vector<cli::Command> commands = {
        cli::DeclareSay(app),       cli::DeclareDetect(app), cli::DeclareProbe(app),
        cli::DeclareVoices(app),    cli::DeclareLanguages(app), cli::DeclareInfo(app),
        cli::DeclareCheckSettings(app),
    };
    for (cli::Command& command : cli::DeclarePlatformCommands(app)) commands.push_back(std::move(command));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return Report(error);
    }

    try {
        for (const cli::Command& command : commands) {
            if (*command.subcommand) return command.run(connection);
        }
    } catch (const cli::Failure& failure) {
        return Report(failure);
    }
    return static_cast<int>(ExitCode::Usage);
}

}  // namespace

// Nothing that the standard library throws ends the program unreported.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("talvern: out of memory\n", stderr);
        return static_cast<int>(ExitCode::OutOfMemory);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvern: %s\n", error.what());
        return static_cast<int>(ExitCode::Unexpected);
    }
}
