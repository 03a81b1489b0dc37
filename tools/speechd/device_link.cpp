#include "device_link.h"

#include "port/port_name.h"

namespace speechd {

std::string DeviceLink::Open() {
    const host::PortName name = host::ResolvePortName(port_);
    if (!name.problem.empty()) return "cannot open the synthesizer's port \"" + port_ + "\": " + name.problem;
    if (const int32_t result = synthesizer_.Open(name.description); result != 0) {
        return "cannot open the synthesizer's port \"" + port_ + "\" (driver result " + std::to_string(result) + ")";
    }
    watch_ = std::make_unique<host::DeviceWatch>(port_, name);
    return {};
}

void DeviceLink::Close() {
    if (watch_) synthesizer_.Close();
    watch_.reset();
}

bool DeviceLink::Present() const { return watch_ && !watch_->Gone(); }

}  // namespace speechd
