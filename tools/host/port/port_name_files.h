// What the port-name resolver asks of the file system, one file per system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::files {

// How many characters of the description name the device.
size_t DeviceNameLength(std::string_view description);
struct DeviceFile {
    bool exists = true;  // false only when the system can tell it is missing
    std::string path;    // where a link finally leads (also when that is missing), else the name
};
DeviceFile LookUpDevice(const std::string& name);

}  // namespace host::files
