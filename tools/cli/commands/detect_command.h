// talvern detect: looks for the synthesizer on every serial device there is
// (or on those named), each in a child process of its own, at the port of
// the speech-dispatcher module's configuration first, then at the usual line
// speeds, and reports what it found on each.
#pragma once

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/device_session.h"

namespace cli {

struct DetectOptions {
    std::vector<std::string> devices;  // empty: every serial device there is
    bool json = false;
    std::string config;  // empty: the module configuration speech-dispatcher would use
};

// 0 when a synthesizer was found, 7 (NoDevice) when none.
int RunDetect(const ConnectionOptions& connection, const DetectOptions& options);

// The child's part: one device, each setting in turn; writes its report.
int RunProbe(const ConnectionOptions& connection, const std::string& device, const std::vector<std::string>& settings);

Command DeclareDetect(CLI::App& program);
// detect's children, one a device; not for people.
Command DeclareProbe(CLI::App& program);

}  // namespace cli
