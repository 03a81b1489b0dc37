// What the program's exit status means, and the one way a command fails:
// a Failure with its status and one line for the user.
#pragma once

#include <string>

namespace cli {

enum class ExitCode : int {
    Success = 0,
    Findings = 1,     // check-settings found something to report
    Usage = 2,        // unknown command or option, missing text
    BadNumber = 3,    // not a number, or outside the synthesizer's range
    Library = 4,      // the driver library cannot be loaded or is not one
    Port = 5,         // the port cannot be opened
    UnknownName = 6,  // no such voice or language
    NoDevice = 7,     // no port given where one is needed; emulator not started
    TimedOut = 8,     // the synthesizer stopped reporting progress
    File = 9,         // a file cannot be read, or is not text
    OutOfMemory = 10,
    Unexpected = 11,  // a failure of the system that no other status names
    Interrupted = 130,
    OutputClosed = 141,  // standard output or error lost its reader, as for SIGPIPE
};

// The table printed by --help.
const char* ExitCodeHelp();

struct Failure {
    ExitCode code;
    std::string message;
};

}  // namespace cli
