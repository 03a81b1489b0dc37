#include "port/device_watch.h"

namespace host {

bool DeviceWatch::Gone() const {
    if (!device_.empty()) {
        const PortName now = ResolvePortName(description_);
        if (now.missing || now.device != device_) return true;
    }
    return HungUp();
}

}  // namespace host
