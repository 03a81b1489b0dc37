// Notices a device that went away while the driver holds it. The driver
// reports no failure of the line (its operations return 0 whatever
// happens), so a host looks for itself: the name it was given no longer
// leads to the device that was opened (a USB adapter's device file goes when
// it is pulled out, a by-id link dangles or leads elsewhere, a pty's file
// goes when its other side closes), or on Linux the line hung up, seen on a
// duplicate of the driver's own descriptor of the device that is only ever
// polled, never read.
#pragma once

#include <string>

#include "port/port_name.h"

namespace host {

class DeviceWatch {
public:
    // `description` as the host was given it, `opened` what resolving it
    // gave for the Open that succeeded. Made once the port is open.
    DeviceWatch(std::string description, const PortName& opened);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The descriptor to wait on for a hang-up, or -1.
    int descriptor() const { return descriptor_; }
    bool Gone() const;

private:
    bool HungUp() const;

    const std::string description_;
    // What the name led to at the open; empty: nothing the system can tell.
    const std::string device_;
    int descriptor_ = -1;
};

}  // namespace host
