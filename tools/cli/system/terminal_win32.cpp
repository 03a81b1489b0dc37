#include <io.h>
#include <windows.h>

#include <cstdio>

#include "system/terminal.h"

namespace cli {

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

std::optional<size_t> TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return std::nullopt;
    return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

}  // namespace cli
