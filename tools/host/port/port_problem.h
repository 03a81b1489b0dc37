// Why the driver could not open a port. The driver says only 143, so the
// host looks at the description and at the device itself.
#pragma once

#include <string>

#include "port/port_name.h"

namespace host {

enum class PortFault {
    Settings,      // the line settings are refused
    Missing,       // no such device
    NotPermitted,  // the user may not read and write it
    Busy,          // another program holds it
    NotSerial,     // it is no serial device
    Unknown,       // it opens: the driver could not set it up
};

struct PortProblem {
    PortFault fault = PortFault::Unknown;
    std::string message;  // one line
};

PortProblem DiagnosePort(const PortName& name);

// The system's part: what the device itself shows.
PortProblem LookAtDevice(const PortName& name);

}  // namespace host
