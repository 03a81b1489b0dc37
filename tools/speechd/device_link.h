// The synthesizer's port as talvern.conf names it. The name is resolved
// again at every open, since after replugging a by-id link may lead to
// another ttyUSB; whether the device went away is host::DeviceWatch's to say.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "driver/synthesizer.h"
#include "port/device_watch.h"

namespace speechd {

class DeviceLink {
public:
    DeviceLink(host::Synthesizer& synthesizer, std::string port) : synthesizer_(synthesizer), port_(std::move(port)) {}

    const std::string& port() const { return port_; }
    // Fails saying why the port could not be opened.
    host::Result<void> Open();
    bool IsOpen() const { return watch_ != nullptr; }
    void Close();
    // False once the device that was opened has gone away.
    bool Present() const;

private:
    host::Synthesizer& synthesizer_;
    const std::string port_;
    std::unique_ptr<host::DeviceWatch> watch_;  // while open
};

}  // namespace speechd
