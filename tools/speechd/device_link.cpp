#include "device_link.h"

#include "port_name.h"

namespace speechd {

std::string DeviceLink::Open() {
    const host::PortName name = host::ResolvePortName(port_);
    if (!name.problem.empty()) return "cannot open the synthesizer's port \"" + port_ + "\": " + name.problem;
    if (const int32_t result = synthesizer_.Open(name.description); result != 0) {
        return "cannot open the synthesizer's port \"" + port_ + "\" (driver result " + std::to_string(result) + ")";
    }
    open_ = true;
    device_ = name.missing ? std::string() : name.device;
    return {};
}

void DeviceLink::Close() {
    if (open_) synthesizer_.Close();
    open_ = false;
}

bool DeviceLink::Present() const {
    if (!open_) return false;
    if (device_.empty()) return true;
    const host::PortName name = host::ResolvePortName(port_);
    return !name.missing && name.device == device_;
}

}  // namespace speechd
