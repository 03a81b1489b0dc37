#include "port/port_opening.h"

#include "driver/driver_library.h"

namespace host {

Result<PortName, PortProblem> OpenPort(const std::string& port, const DriverOpen& open) {
    PortName name = ResolvePortName(port);
    if (const Result<void> taken = DriverTakesName(name); !taken) {
        return PortProblem{PortFault::Name, taken.problem().message};
    }
    const int32_t result = open(name.description);
    if (result == kPortNotOpened) return DiagnosePort(name);
    if (result != 0) return PortProblem{PortFault::Unknown, "the driver's Open gave " + std::to_string(result)};
    return name;
}

}  // namespace host
