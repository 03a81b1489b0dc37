// The serial devices this system has, for a person looking for the
// synthesizer: on Linux the UARTs with hardware behind them (/dev/ttyS*),
// USB adapters (/dev/ttyUSB*, /dev/ttyACM*) and their stable names in
// /dev/serial/by-id; on Windows the ports that the registry's SERIALCOMM key
// lists, or those of COM1 to COM32 that exist where the key is missing.
#pragma once

#include <string>
#include <vector>

namespace host {

struct SerialDevice {
    std::string name;    // what to give as the port: a by-id link where there is one
    std::string device;  // the device it names, once for each device
};

struct SerialDeviceFolders {
    std::string dev = "/dev";
    std::string sysClassTty = "/sys/class/tty";  // tells a ttyS with no UART (type 0)
};

// Sorted by name; each device once.
std::vector<SerialDevice> ListSerialDevices(const SerialDeviceFolders& folders = {});

// "the serial devices here: /dev/ttyS0, /dev/ttyUSB0", or that there are none.
std::string SerialDevicesText(const std::vector<SerialDevice>& devices);

}  // namespace host
