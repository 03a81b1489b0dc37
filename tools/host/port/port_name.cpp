/*
 * Splits a port description into device and settings, with the per-system lookups choosing where
 * the device name ends and where a link leads, and rebuilds it for the driver around the resolved
 * device. DriverTakesName then checks that device name, and WhereItLeads adds the written name to
 * messages where it differs.
 */
#include "port/port_name.h"

#include "port/port_name_files.h"

namespace host {

PortName ResolvePortName(std::string_view description) {
    PortName name;
    const size_t end = files::DeviceNameLength(description);
    name.given = std::string(description.substr(0, end));
    name.hasSettings = end < description.size();
    // Skips the colon: "COM3:9600,n,8,1" ends its name at 4, so the settings start at 5. "COM3:"
    // has settings too, but empty ones.
    if (name.hasSettings) name.settings = std::string(description.substr(end + 1));
    const files::DeviceFile file = files::LookUpDevice(name.given);
    name.device = file.path;
    name.description = name.hasSettings ? name.device + ":" + name.settings : name.device;
    name.missing = !file.exists;
    return name;
}

Result<void> DriverTakesName(const PortName& name) {
    if (name.missing) return {};
    const std::string shown = "\"" + name.device + "\"" + WhereItLeads(name);
    if (name.device.find(':') != std::string::npos) {
        return Problem{"the device name " + shown +
                       " holds a colon, which ends a device name for the driver: name the device by a path "
                       "without one"};
    }
    if (name.device.size() > kMaxDeviceNameLength) {
        return Problem{"the device name " + shown + " has " + std::to_string(name.device.size()) +
                       " characters; the driver takes at most " + std::to_string(kMaxDeviceNameLength) +
                       ": name the device by a shorter path"};
    }
    return {};
}

std::string WhereItLeads(const PortName& name) {
    return name.device == name.given ? std::string() : " (where " + name.given + " leads)";
}

}  // namespace host
