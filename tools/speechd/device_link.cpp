#include "device_link.h"

#include "port/port_opening.h"

namespace speechd {

host::Result<void> DeviceLink::Open() {
    const auto opened =
        host::OpenPort(port_, [this](const std::string& description) { return synthesizer_.Open(description); });
    if (!opened) {
        return host::Problem{"cannot open the synthesizer's port \"" + port_ + "\": " + opened.problem().message};
    }
    watch_ = std::make_unique<host::DeviceWatch>(port_, *opened);
    return {};
}

void DeviceLink::Close() {
    if (watch_) synthesizer_.Close();
    watch_.reset();
}

bool DeviceLink::Present() const { return watch_ && !watch_->Gone(); }

}  // namespace speechd
