// Notices a device that went away while the driver holds it. The driver
// reports no failure of the line (its operations return 0 whatever
// happens), so a host looks for itself: the name it was given no longer
// leads to the device that was opened (a USB adapter's device file goes when
// it is pulled out, a by-id link dangles or leads elsewhere, a pty's file
// goes when its other side closes), or on Linux the line hung up, seen on a
// descriptor of the watch's own on the device that is only ever polled,
// never read.
//
// A watch also stands for the port being this program's: while one is on a
// device, the program holds it (see HeldByThisProgram).
#pragma once

#include <string>

#include "port/port_name.h"

namespace host {

class DeviceWatch {
public:
    // `description` as the host was given it, `opened` what resolving it
    // gave for the Open. Made just before the driver opens the port, whose
    // Open keeps every later opener out, and dropped if that Open fails.
    DeviceWatch(std::string description, const PortName& opened);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The descriptor to wait on for a hang-up, or -1.
    int descriptor() const { return descriptor_; }
    // Whether no other watch of this program was on the device when this
    // one was made.
    bool alone() const { return alone_; }
    bool Gone() const;
    // Whether Gone() sees a device replaced under the same name (Linux,
    // whose names lead to the device itself); where not, only opening the
    // port again finds the new one.
    static bool SeesReplacement();

private:
    static int OpenDescriptor(const std::string& device);
    static void CloseDescriptor(int descriptor);
    bool HungUp() const;

    const std::string description_;
    // What the name led to at the open; empty: nothing the system can tell.
    const std::string device_;
    const int descriptor_;
    bool alone_ = true;
};

// Whether a watch of this program is on `device`: another session, or
// another copy of the driver library, has it open.
bool HeldByThisProgram(const std::string& device);

}  // namespace host
