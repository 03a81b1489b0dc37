#include <sys/ioctl.h>
#include <unistd.h>

#include "system/terminal.h"

namespace cli {

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

std::optional<size_t> TerminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return std::nullopt;
}

}  // namespace cli
