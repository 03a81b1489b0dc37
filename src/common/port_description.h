// A port description names the device, then a colon, then the line settings
// ("COM1:9600,n,8,1", "/dev/ttyUSB0:9600,n,8,1").
#pragma once

#include <cstddef>
#include <cstring>

namespace port_description {

// The device's name runs to the first colon (or the end of the text).
inline size_t DeviceNameLength(const char* description) noexcept { return std::strcspn(description, ":"); }

}  // namespace port_description
