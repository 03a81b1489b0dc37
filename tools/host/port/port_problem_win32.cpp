// The port as Windows shows it: what CreateFileA says, and whether the
// handle is a communications device. Windows does not tell which program
// holds a port.
#include <windows.h>

#include "port/port_problem.h"
#include "port/serial_devices.h"

namespace host {

PortProblem LookAtDevice(const PortName& name) {
    const HANDLE port = CreateFileA(name.device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {PortFault::Missing, "no such device " + name.device + "; " + SerialDevicesText(ListSerialDevices())};
        }
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            return {PortFault::Busy, "held by another program: " + name.device + " is open in another program"};
        }
        return {PortFault::Unknown, name.device + " cannot be opened (system error " + std::to_string(error) + ")"};
    }
    DCB state{};
    state.DCBlength = sizeof state;
    const bool serial = GetCommState(port, &state) != 0;
    CloseHandle(port);
    if (!serial) return {PortFault::NotSerial, "not a serial device: " + name.device + " opens, but is no communications port"};
    return {PortFault::Unknown, name.device + " opens, but the driver could not set it up as a serial line"};
}

}  // namespace host
