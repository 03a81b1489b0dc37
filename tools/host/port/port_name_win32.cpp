// COM names have neither links nor colons of their own: the name is what the
// driver reads, the text before the first colon.
#include <algorithm>

#include "port/port_name_files.h"

namespace host::files {

size_t DeviceNameLength(std::string_view description) {
    return std::min(description.find(':'), description.size());
}

// Whether COM3 exists shows only when it is opened.
DeviceFile LookUpDevice(const std::string& name) { return DeviceFile{true, name}; }

}  // namespace host::files
