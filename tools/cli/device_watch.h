// Notices a device that went away while the driver holds it: its path is
// gone (a USB adapter unplugged, an emulator that ended), or the line hung
// up. The driver reports neither (its operations return 0 whatever happens),
// so the host looks for itself: the path, and on Linux the driver's own
// descriptor of the device, found among the process's descriptors and only
// ever polled, never read.
#pragma once

#include <string>

namespace cli {

class DeviceWatch {
public:
    // `portDescription` as the driver was given it; watches the part before
    // the colon. Call once the port is open.
    explicit DeviceWatch(const std::string& portDescription);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The descriptor to wait on for a hang-up, or -1.
    int descriptor() const { return descriptor_; }
    bool Gone() const;

private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace cli
