// This program run again as a child process, its standard output caught:
// the driver holds one port a process, so devices are tried side by side in
// children of our own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cli {

class ChildProcess {
public:
    // Starts this program with these arguments. Failure(Unexpected) when it
    // cannot be started.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for its end and gives all it wrote to standard output.
    std::string Output();

private:
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace cli
