/*
 * Finds serial devices by scanning the device folder twice into one map keyed by the resolved
 * device path. The first pass takes ttyUSB, ttyACM and ttyS entries under their plain names; the
 * second lets by-id links replace those names. The key keeps each device single, however many
 * names lead to it.
 */
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "port/serial_devices.h"

namespace host {

namespace {

struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

// A folder that cannot be opened gives an empty list, so a system without by-id links needs no
// special case.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// stat follows links, so a by-id link passes as the device it points to; `resolved` is set only on
// true.
bool IsCharacterDevice(const std::string& path, std::string& resolved) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
    std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    resolved = real ? real.get() : path;
    return true;
}

// The kernel makes ttyS0 to ttyS31 whether or not a UART is there; sysfs
// gives the ones without one the type 0.
bool HasUart(const SerialDeviceFolders& folders, const std::string& name) {
    std::ifstream type(folders.sysClassTty + "/" + name + "/type");
    int number = -1;
    // Only a type that reads as 0 rules a port out; an unreadable type counts as a UART.
    return !(type >> number) || number != 0;
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceFolders& folders) {
    std::map<std::string, std::string> nameOf;  // device -> name
    for (const std::string& entry : Entries(folders.dev)) {
        const bool usb = StartsWith(entry, "ttyUSB") || StartsWith(entry, "ttyACM");
        if (!usb && !(StartsWith(entry, "ttyS") && HasUart(folders, entry))) continue;
        std::string device;
        if (IsCharacterDevice(folders.dev + "/" + entry, device)) nameOf.emplace(device, folders.dev + "/" + entry);
    }
    // A by-id name stays the same when the adapter comes back as another ttyUSB.
    const std::string byId = folders.dev + "/serial/by-id";
    for (const std::string& entry : Entries(byId)) {
        std::string device;
        // Assignment, where the first pass used emplace: a link to /dev/ttyUSB0 replaces that
        // plain name under the same key.
        if (IsCharacterDevice(byId + "/" + entry, device)) nameOf[device] = byId + "/" + entry;
    }
    std::vector<SerialDevice> devices;
    for (const auto& [device, name] : nameOf) devices.push_back({name, device});
    // The map is in order of device path, which by-id names need not follow.
    std::sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) { return a.name < b.name; });
    return devices;
}

}  // namespace host
