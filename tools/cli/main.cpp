// talvern: makes the synthesizer speak through the driver library, as a
// screen reader would, and tells what the driver and the synthesizer offer.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <map>

#include "detect_command.h"
#include "exit_codes.h"
#include "query_commands.h"
#include "say_command.h"
#include "settings_check.h"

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
                   "The synthesizer's port and line settings, e.g. /dev/ttyUSB0:9600,n,8,1 or COM3:9600,n,8,1")
        ->type_name("DESC");
    app.add_option("--library", connection.library,
                   "The driver library to load (default: the one installed with talvern)")
        ->type_name("PATH");

    cli::SayOptions say;
    CLI::App* sayCommand = app.add_subcommand("say", "Speak a text, showing how far speech has got");
    sayCommand->add_option("text", say.text, "The text (default: --file, else standard input)")->type_name("TEXT...");
    sayCommand->add_option("--file", say.file, "Speak the text of this file")->excludes("text")->type_name("FILE");
    sayCommand->add_option("--voice", say.voice.voice, "A voice, by the beginning of its name (see talvern voices)")
        ->type_name("NAME");
    sayCommand->add_option("--speed", say.voice.speed, "Speed, within the synthesizer's range (see talvern info)")
        ->type_name("N");
    sayCommand->add_option("--pitch", say.voice.pitch, "Pitch, within the synthesizer's range")->type_name("N");
    sayCommand->add_option("--volume", say.voice.volume, "Volume, within the synthesizer's range")->type_name("N");
    sayCommand->add_option("--language", say.voice.language, "A language by its whole name (see talvern languages)")
        ->type_name("NAME");
    // By name only: a transformer would take the enumeration's numbers too.
    const std::map<std::string, cli::MarkMode> markModes{
        {"word", cli::MarkMode::Word}, {"sentence", cli::MarkMode::Sentence}, {"none", cli::MarkMode::None}};
    std::string marks = "word";
    sayCommand->add_option("--marks", marks, "Index marks after each word, each sentence, or none")
        ->check(CLI::IsMember({"word", "sentence", "none"}))
        ->capture_default_str();
    sayCommand->add_flag("--quiet", say.quiet, "Show no progress and no transcript");
    sayCommand->add_flag("--device-commands", say.deviceCommands,
                         "Pass the synthesizer's own commands in the text: \"@\" and what follows (@W9 sets speed "
                         "9) reach it as commands instead of being spoken as a space; control characters never do");

    cli::DetectOptions detect;
    CLI::App* detectCommand = app.add_subcommand("detect", "Look for the synthesizer on every serial device");
    detectCommand->footer(
        "Each device is tried through the driver, as a screen reader opens it: first with the port of "
        "speech-dispatcher's talvern.conf (if it names one), then at 9600, 19200, 4800 and 2400 bits per second "
        "(n,8,1), every device at once. For each it says what it found: the synthesizer, with the --port text "
        "to use and its languages; silent; busy (held by another program); not permitted (and how to join the "
        "device's group); or not a serial device. Exit status 0 when the synthesizer was found, 7 when not.\n\n"
        "On Linux, name a USB adapter by its link in /dev/serial/by-id, which stays the same after replugging; "
        "to use serial devices, join their group once (sudo usermod -aG dialout $USER) and log in again.");
    detectCommand->add_option("devices", detect.devices, "Only these devices (default: every serial device there is)")
        ->type_name("DEVICE...");
    detectCommand->add_flag("--json", detect.json, "Report as one JSON object, for scripts");
    detectCommand->add_option("--config", detect.config,
                              "speech-dispatcher's talvern.conf, whose port is tried first (default: "
                              "~/.config/speech-dispatcher/modules/talvern.conf, else the system's)")
        ->type_name("FILE");
    // detect's children, one a device; not for people.
    std::string probeDevice;
    std::vector<std::string> probeSettings;
    CLI::App* probeCommand = app.add_subcommand("probe-device", "")->group("");
    probeCommand->add_option("device", probeDevice)->required();
    probeCommand->add_option("settings", probeSettings);

    CLI::App* voicesCommand = app.add_subcommand("voices", "List the synthesizer's voices");
    CLI::App* languagesCommand = app.add_subcommand("languages", "List the synthesizer's languages");
    CLI::App* infoCommand =
        app.add_subcommand("info", "Show the library, its settings file and the values in force");
    std::string settingsFile;
    CLI::App* checkCommand =
        app.add_subcommand("check-settings", "Report what in a settings file will not work as it reads");
    checkCommand->add_option("file", settingsFile, "The settings file (default: the one the library reads)")
        ->type_name("FILE");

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
        if (*sayCommand) {
            say.marks = markModes.at(marks);
            return cli::RunSay(connection, say);
        }
        if (*detectCommand) return cli::RunDetect(connection, detect);
        if (*probeCommand) return cli::RunProbe(connection, probeDevice, probeSettings);
        if (*voicesCommand) return cli::RunVoices(connection);
        if (*languagesCommand) return cli::RunLanguages(connection);
        if (*infoCommand) return cli::RunInfo(connection);
        if (*checkCommand) return cli::RunCheckSettings(connection, settingsFile);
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
