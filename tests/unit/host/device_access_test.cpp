// Who may read and write a device, as the kernel decides it, and what a user
// who may not is told. The tests run as root, whom the kernel lets through
// everywhere, so the cases are tried on the check itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "port/device_access.h"

namespace {

using host::CheckDeviceAccess;
using host::Credentials;
using host::DeviceOwnership;

constexpr uid_t kRoot = 0, kAlice = 1000, kBob = 1001;
constexpr gid_t kDialout = 20, kAliceGroup = 1000;

DeviceOwnership Device(mode_t permissions, uid_t owner = kRoot, std::vector<std::string> members = {}) {
    return DeviceOwnership{"/dev/ttyUSB0", S_IFCHR | permissions, owner, owner == kRoot ? "root" : "alice",
                           kDialout, "dialout", std::move(members)};
}

TEST(DeviceAccess, FollowsTheKernelsOrderOfOwnerGroupOthers) {
    const Credentials alice{kAlice, {kAliceGroup}, "alice"};
    const Credentials aliceInDialout{kAlice, {kAliceGroup, kDialout}, "alice"};
    struct Case {
        const char* what;
        DeviceOwnership device;
        Credentials user;
        bool allowed;
        std::string advice;
    };
    const std::string join = "/dev/ttyUSB0 (crw-rw----, owner root, group dialout) lets its group read and write "
                             "it: join the group with sudo usermod -aG dialout $USER, then log out and in again";
    const Case cases[] = {
        {"root", Device(0600), Credentials{kRoot, {0}, "root"}, true, ""},
        {"a member of the group", Device(0660), aliceInDialout, true, ""},
        {"not in the group", Device(0660), alice, false, join},
        {"listed in the group since this login", Device(0660, kRoot, {"bob", "alice"}), alice, false,
         "/dev/ttyUSB0 (crw-rw----, owner root, group dialout) lets its group read and write it, and alice joined "
         "dialout after this login began: log out and in again"},
        {"another user listed", Device(0660, kRoot, {"bob"}), alice, false, join},
        {"the owner", Device(0600, kAlice), alice, true, ""},
        {"the owner without the owner's bits, though the group has them", Device(0060, kAlice), aliceInDialout,
         false,
         "/dev/ttyUSB0 (c---rw----, owner alice, group dialout) lets no one but root read and write it: ask the "
         "system's administrator"},
        {"open to all", Device(0666), Credentials{kBob, {kBob}, "bob"}, true, ""},
        {"read only for the group", Device(0640), aliceInDialout, false,
         "/dev/ttyUSB0 (crw-r-----, owner root, group dialout) lets no one but root read and write it: ask the "
         "system's administrator"},
        {"a member whose group lacks what the others have", Device(0606), aliceInDialout, false,
         "/dev/ttyUSB0 (crw----rw-, owner root, group dialout) lets no one but root read and write it: ask the "
         "system's administrator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::DeviceAccess access = CheckDeviceAccess(c.device, c.user);
        EXPECT_EQ(access.allowed, c.allowed);
        EXPECT_EQ(access.advice, c.advice);
    }
}

}  // namespace
