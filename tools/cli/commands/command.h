// One of talvern's commands as the command line knows it: each command adds
// its own subcommand, with its options, to the program's, and runs with
// what was parsed into them.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

#include "commands/device_session.h"

namespace cli {

struct Command {
    CLI::App* subcommand = nullptr;
    // Returns the exit status; throws Failure.
    std::function<int(const ConnectionOptions&)> run;
};

}  // namespace cli
