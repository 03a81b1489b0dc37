// A program run as a child process, its standard output caught: detect runs
// this program again for each device (the driver holds one port a process),
// and talvern starts the emulator when no device is named.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"

namespace host {

struct ChildOptions {
    // In a process group of its own, so that Ctrl-C reaches the parent
    // alone, which stops speech before the child goes; and ended when the
    // parent ends, however it ends (Linux).
    bool ownGroup = false;
};

class ChildProcess {
public:
    ChildProcess();
    // Ends the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with these arguments; fails when the system cannot
    // start a process (a program that cannot run ends at once, status 127).
    Result<void> Start(const std::string& program, const std::vector<std::string>& arguments, ChildOptions options = {});
    // One line of its output within timeoutMs; false at its end or the time's.
    bool ReadLine(std::string& line, int timeoutMs);
    // Waits for its end and gives all it wrote to standard output since.
    std::string Output();
    // Ends it and waits for it.
    void Stop();

    // The running program's own file, to start it again.
    static std::string ThisProgram();

private:
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace host
