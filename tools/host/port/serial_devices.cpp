/*
 * Joins the names from a device list into one sentence for a person, with a sentence of its own
 * for an empty list.
 */
#include "port/serial_devices.h"

namespace host {

std::string SerialDevicesText(const std::vector<SerialDevice>& devices) {
    if (devices.empty()) return "there is no serial device here";
    std::string text = "the serial devices here: ";
    for (size_t i = 0; i < devices.size(); ++i) text += (i ? ", " : "") + devices[i].name;
    return text;
}

}  // namespace host
