// Port descriptions as people write them, turned into what the driver
// takes. The driver reads the device name up to the first colon and keeps at
// most 39 characters of it; Linux names a USB adapter with a long link in
// /dev/serial/by-id, or one with colons in /dev/serial/by-path. Every host
// resolves the name here before every Open (through OpenPort), so a link
// that points at a new device after replugging is followed again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace host {

// The longest device name the driver keeps.
constexpr size_t kMaxDeviceNameLength = 39;

struct PortName {
    std::string given;        // the device name as written
    std::string device;       // what the driver will open: a link's end, else `given`
    bool hasSettings = false; // a colon followed the device name
    std::string settings;     // the line settings after that colon
    std::string description;  // `device`, then ":" and `settings` when given: what Open gets
    bool missing = false;     // the system can tell that `device` does not exist
};

// On Linux the device name is the shortest text before a colon that names an
// existing file (a dangling link counts, so that its error can say where it
// led), else the whole description if that exists, else the text before the
// first colon, as the driver reads it. A symbolic link is resolved to the
// file it finally names. On Windows names are taken as the driver takes them.
PortName ResolvePortName(std::string_view description);

// Fails when `device` exists and the driver cannot take its name (a missing
// device is for the driver to refuse and the host to explain).
Result<void> DriverTakesName(const PortName& name);

// " (where GIVEN leads)" when the name given is a link to the device, else
// nothing: for the messages that name the device.
std::string WhereItLeads(const PortName& name);

}  // namespace host
