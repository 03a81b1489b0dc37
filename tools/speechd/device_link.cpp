#include "device_link.h"

#include "port/port_opening.h"

namespace speechd {

host::Result<void> DeviceLink::Open() {
    auto opened =
        host::OpenPort(port_, [this](const std::string& description) { return synthesizer_.Open(description); });
    if (!opened) {
        return host::Problem{"cannot open the synthesizer's port \"" + port_ + "\": " + opened.problem().message};
    }
    watch_ = std::move(opened->watch);
    return {};
}

void DeviceLink::Close() {
    if (watch_) synthesizer_.Close();
    watch_.reset();
}

bool DeviceLink::Present() const { return watch_ && !watch_->Gone(); }

}  // namespace speechd
