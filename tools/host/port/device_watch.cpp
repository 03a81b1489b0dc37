/*
 * Tells that an opened device went away by resolving its description again and comparing the
 * result with the device noted at the open, then by asking the system's part for a hang-up. Each
 * watch on a named device also stands in one mutex-guarded list from construction to destruction,
 * which decides alone() and answers HeldByThisProgram.
 */
#include "port/device_watch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace host {

namespace {

// The devices this program's watches are on. The program's, as the ports
// its drivers hold are.
struct HeldDevices {
    std::mutex mutex;
    std::vector<std::string> devices;
};

HeldDevices& Held() {
    static HeldDevices held;
    return held;
}

}  // namespace

DeviceWatch::DeviceWatch(std::string description, const PortName& opened)
    : description_(std::move(description)),
      device_(opened.missing ? std::string() : opened.device),
      descriptor_(OpenDescriptor(device_)) {
    if (device_.empty()) return;
    HeldDevices& held = Held();
    std::lock_guard<std::mutex> lock(held.mutex);
    alone_ = std::find(held.devices.begin(), held.devices.end(), device_) == held.devices.end();
    held.devices.push_back(device_);
}

DeviceWatch::~DeviceWatch() {
    CloseDescriptor(descriptor_);
    if (device_.empty()) return;
    HeldDevices& held = Held();
    std::lock_guard<std::mutex> lock(held.mutex);
    // Takes out one entry only: two watches on one device enter it twice, and the other's must
    // stay.
    held.devices.erase(std::find(held.devices.begin(), held.devices.end(), device_));
}

bool DeviceWatch::Gone() const {
    if (!device_.empty()) {
        const PortName now = ResolvePortName(description_);
        if (now.missing || now.device != device_) return true;
    }
    return HungUp();
}

bool HeldByThisProgram(const std::string& device) {
    HeldDevices& held = Held();
    std::lock_guard<std::mutex> lock(held.mutex);
    return std::find(held.devices.begin(), held.devices.end(), device) != held.devices.end();
}

}  // namespace host
