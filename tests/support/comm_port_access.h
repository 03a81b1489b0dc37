// What the serial tests look at beneath a CommPort: the device it holds.
#pragma once

#include "serial/comm_port.h"

struct CommPortAccess {
    static platform::SerialHandle& Handle(CommPort& port) noexcept { return port.handle; }
    static platform::SerialHandle Handle(const CommPort& port) noexcept { return port.handle; }
};
