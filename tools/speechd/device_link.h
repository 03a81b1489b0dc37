// The synthesizer's port as talvern.conf names it. The name is resolved
// again at every open, since after replugging a by-id link may lead to
// another ttyUSB. The driver reports no failure of the line, so the device
// counts as gone once its name no longer leads to the device that was opened
// (a USB adapter's device file goes when it is pulled out, a pty's when its
// other side closes).
#pragma once

#include <string>

#include "synthesizer.h"

namespace speechd {

class DeviceLink {
public:
    DeviceLink(Synthesizer& synthesizer, std::string port) : synthesizer_(synthesizer), port_(std::move(port)) {}

    const std::string& port() const { return port_; }
    // Empty on success, otherwise why the port could not be opened.
    std::string Open();
    bool IsOpen() const { return open_; }
    void Close();
    // False once the device that was opened has gone away.
    bool Present() const;

private:
    Synthesizer& synthesizer_;
    const std::string port_;
    bool open_ = false;
    std::string device_;  // what the name led to at the open; empty: not a file to watch
};

}  // namespace speechd
