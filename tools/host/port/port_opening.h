// The one way a host opens the synthesizer's port: the name resolved as the
// driver will read it, the driver's Open, and when that fails, the cause
// named by looking at the description and at the device ("no such device
// /dev/ttyUSB3; the serial devices here: ...", "not a serial device: ...",
// "held by another program: ..."). Every host does this, so that each names
// a port's fault alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "port/device_watch.h"
#include "port/port_name.h"
#include "port/port_problem.h"

namespace host {

// The driver's Open (or a host's wrapper of it) for a description: its result.
using DriverOpen = std::function<int32_t(const std::string& description)>;

struct OpenedPort {
    PortName name;  // what the port was opened by
    // On the device from before the driver's Open: it tells when the device
    // goes, and keeps every later opener in this program out, which not
    // every system does (Wine lets a second copy of the driver open a COM
    // port that the first holds). Keep it while the port is open.
    std::unique_ptr<DeviceWatch> watch;
};

// The port opened, or why it could not be.
Result<OpenedPort, PortProblem> OpenPort(const std::string& port, const DriverOpen& open);

}  // namespace host
