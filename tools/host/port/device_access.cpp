#include "port/device_access.h"

#include <sys/stat.h>

#include <algorithm>

namespace host {

namespace {

constexpr mode_t kReadWrite = 06;

bool Grants(mode_t mode, int shift) { return ((mode >> shift) & kReadWrite) == kReadWrite; }

// "crw-rw----", as ls shows the device.
std::string ModeText(mode_t mode) {
    std::string text = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : "-";
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit) text += (mode >> bit) & 1 ? letters[(8 - bit) % 3] : '-';
    return text;
}

}  // namespace

// The kernel's order: the owner's bits for the owner, the group's for a
// member, the others' for everyone else; root passes.
DeviceAccess CheckDeviceAccess(const DeviceOwnership& device, const Credentials& user) {
    if (user.uid == 0) return {true, {}};
    const std::string shown = device.path + " (" + ModeText(device.mode) + ", owner " + device.ownerName +
                              ", group " + device.groupName + ")";
    const bool inGroup = std::find(user.groups.begin(), user.groups.end(), device.group) != user.groups.end();
    if (user.uid == device.owner) {
        if (Grants(device.mode, 6)) return {true, {}};
    } else if (inGroup) {
        if (Grants(device.mode, 3)) return {true, {}};
    } else if (Grants(device.mode, 0)) {
        return {true, {}};
    }
    if (user.uid != device.owner && !inGroup && Grants(device.mode, 3)) {
        const bool listed = std::find(device.groupMembers.begin(), device.groupMembers.end(), user.userName) !=
                            device.groupMembers.end();
        if (listed) {
            return {false, shown + " lets its group read and write it, and " + user.userName + " joined " +
                               device.groupName + " after this login began: log out and in again"};
        }
        return {false, shown + " lets its group read and write it: join the group with sudo usermod -aG " +
                           device.groupName + " $USER, then log out and in again"};
    }
    return {false, shown + " lets no one but " + (Grants(device.mode, 6) ? device.ownerName : "root") +
                       " read and write it: ask the system's administrator"};
}

}  // namespace host
