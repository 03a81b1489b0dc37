// What a serial handle points to in the Linux backend.
#pragma once

#include "platform/platform.h"

namespace platform::posix {

struct SerialDevice {
    int descriptor;
    // Linux has no output-only CTS flow control (CRTSCTS also hands RTS to
    // the driver), so the write waits on CTS itself when this is set.
    bool outputWaitsOnCts;
};

inline SerialDevice& Device(SerialHandle handle) noexcept { return *static_cast<SerialDevice*>(handle); }

}  // namespace platform::posix
