/*
 * Lists COM ports from the registry, or by asking for COM1 to COM32 when that key cannot be
 * opened. Either way the names are put in order of their number and neighbouring repeats dropped.
 * A key that opens but holds no ports gives an empty list, without the probing.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "port/serial_devices.h"

namespace host {

namespace {

// The values of HARDWARE\DEVICEMAP\SERIALCOMM are the port names; false
// when the key is missing.
bool RegistryPorts(std::vector<std::string>& ports) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    for (DWORD index = 0;; ++index) {
        char valueName[256];
        // Both sizes are set anew in each round, because the call overwrites them with the lengths
        // it found.
        DWORD nameSize = sizeof valueName;
        char data[256];
        // One byte is held back for the terminator added below, since registry strings may be
        // stored without one.
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        const LONG result = RegEnumValueA(key, index, valueName, &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS || type != REG_SZ) continue;
        data[dataSize] = '\0';
        ports.emplace_back(data);
    }
    RegCloseKey(key);
    return true;
}

// Skips the three letters of "COM", so COM10 sorts as 10, after COM9; a name of three characters
// or fewer gives 0.
int PortNumber(const std::string& name) { return std::atoi(name.c_str() + std::min<size_t>(3, name.size())); }

}  // namespace

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceFolders&) {
    std::vector<std::string> ports;
    if (!RegistryPorts(ports)) {
        for (int number = 1; number <= 32; ++number) {
            const std::string name = "COM" + std::to_string(number);
            char target[512];
            if (QueryDosDeviceA(name.c_str(), target, sizeof target) != 0) ports.push_back(name);
        }
    }
    std::sort(ports.begin(), ports.end(),
              [](const std::string& a, const std::string& b) { return PortNumber(a) < PortNumber(b); });
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    std::vector<SerialDevice> devices;
    for (const std::string& port : ports) devices.push_back({port, port});
    return devices;
}

}  // namespace host
