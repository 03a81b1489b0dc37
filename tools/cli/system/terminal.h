// What the program's standard output is: a terminal (and how wide), or a
// file or a pipe.
#pragma once

#include <cstddef>
#include <optional>

namespace cli {

bool StandardOutputIsTerminal();
// The terminal's width in columns, when the system tells it.
std::optional<size_t> TerminalColumns();

}  // namespace cli
