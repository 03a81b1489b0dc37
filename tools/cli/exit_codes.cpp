#include "exit_codes.h"

namespace cli {

const char* ExitCodeHelp() {
    return "Exit status:\n"
           "  0    done\n"
           "  1    check-settings found something to report\n"
           "  2    usage error (unknown command or option, nothing to say)\n"
           "  3    a bad number: not a number, or outside the synthesizer's range\n"
           "  4    the driver library cannot be loaded, or has another interface version\n"
           "  5    the port cannot be opened, or the synthesizer went away\n"
           "  6    unknown voice or language\n"
           "  7    no device: no --port where one is needed, or the emulator did not start\n"
           "  8    the synthesizer stopped reporting progress (time-out)\n"
           "  9    a file cannot be read, or is not text (a folder, a device, a zero byte)\n"
           "  10   out of memory\n"
           "  11   an unexpected failure of the system\n"
           "  130  interrupted (Ctrl-C)\n"
           "  141  standard output or error was closed (a pipe's reader went away)\n";
}

}  // namespace cli
