// Why the driver could not open a port. The driver says only 143, so the
// host looks at the description and at the device itself.
#pragma once

#include <string>
#include <utility>

#include "base/result.h"
#include "port/port_name.h"

namespace host {

enum class PortFault {
    Name,          // the driver cannot take the device's name
    Settings,      // the line settings are refused
    Missing,       // no such device
    NotPermitted,  // the user may not read and write it
    Busy,          // another program, or this one, holds it
    NotSerial,     // it is no serial device
    Unknown,       // it opens: the driver could not set it up
};

struct PortProblem : Problem {
    PortProblem(PortFault fault, std::string message) : Problem{std::move(message)}, fault(fault) {}
    PortFault fault;
};

PortProblem DiagnosePort(const PortName& name);

// The system's part: what the device itself shows.
PortProblem LookAtDevice(const PortName& name);

}  // namespace host
