/*
 * Resolves the port's name, refuses one the driver cannot take, and puts a watch on the device
 * before calling the driver's Open. An earlier watch in this program ends the attempt before Open;
 * kPortNotOpened gets a diagnosis, other failures are passed on by number.
 */
#include "port/port_opening.h"

#include "driver/driver_library.h"

namespace host {

Result<OpenedPort, PortProblem> OpenPort(const std::string& port, const DriverOpen& open) {
    PortName name = ResolvePortName(port);
    if (const Result<void> taken = DriverTakesName(name); !taken) {
        return PortProblem{PortFault::Name, taken.problem().message};
    }
    auto watch = std::make_unique<DeviceWatch>(port, name);
    if (!watch->alone()) {
        watch.reset();
        return DiagnosePort(name);
    }
    const int32_t result = open(name.description);
    if (result != 0) watch.reset();  // before the diagnosis, which looks for this program's watches
    if (result == kPortNotOpened) return DiagnosePort(name);
    if (result != 0) return PortProblem{PortFault::Unknown, "the driver's Open gave " + std::to_string(result)};
    return OpenedPort{std::move(name), std::move(watch)};
}

}  // namespace host
