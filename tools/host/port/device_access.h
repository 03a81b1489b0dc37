// Whether a user may read and write a device, by its mode, owner and group
// as the kernel decides it, and what to tell a user who may not. Pure, so
// that the cases can be tried as any user (the tests run as root, whom the
// kernel lets through everywhere).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

struct DeviceOwnership {
    std::string path;
    mode_t mode = 0;
    uid_t owner = 0;
    std::string ownerName;
    gid_t group = 0;
    std::string groupName;
    std::vector<std::string> groupMembers;  // as the group database lists them
};

struct Credentials {
    uid_t uid = 0;
    std::vector<gid_t> groups;  // the process's, its effective group among them
    std::string userName;
};

struct DeviceAccess {
    bool allowed = false;
    std::string advice;  // when not allowed: why, and what to do
};

DeviceAccess CheckDeviceAccess(const DeviceOwnership& device, const Credentials& user);

}  // namespace host
