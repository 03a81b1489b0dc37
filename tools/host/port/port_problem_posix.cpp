// The device as Linux shows it: its file, its mode and group, whether it is
// a terminal, and who holds it (/proc/locks for the flock the driver takes,
// the processes' open files for a program that set TIOCEXCL).
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "port/device_access.h"
#include "port/port_problem.h"
#include "port/serial_devices.h"

namespace host {

namespace {

// Closes a folder whenever its unique_ptr goes, so the early continue and break in Openers leave
// no folder open.
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::string Shown(const PortName& name) {
    return name.device + WhereItLeads(name);
}

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISREG(mode)) return "a plain file";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    return "a character device that is no terminal";
}

// The name is empty when the process has ended or its file cannot be read; the message then says
// "a program".
std::string ProgramName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "a program" : name;
}

std::string Holder(pid_t pid) { return ProgramName(pid) + " (pid " + std::to_string(pid) + ")"; }

// The process whose flock is on this file: "FLOCK ADVISORY WRITE pid maj:min:inode".
pid_t FlockHolder(const struct stat& file) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        // Of "1: FLOCK ADVISORY WRITE 812 00:05:678 0 EOF" this reads the first six fields. A
        // waiting process has "->" after the number, which shifts the fields, so it is not taken
        // for the holder.
        if (!(fields >> number >> kind >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Major and minor are hexadecimal, the inode decimal. They name the file system the device
        // file lies on, hence st_dev here, where Openers compares st_rdev to find the device under
        // other names too.
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 &&
            makedev(major, minor) == file.st_dev && inode == file.st_ino) {
            return static_cast<pid_t>(pid);
        }
    }
    return 0;
}

// Other processes with the device open.
std::string Openers(const struct stat& file) {
    std::string found;
    std::unique_ptr<DIR, CloseDir> proc(opendir("/proc"));
    if (!proc) return found;
    while (const dirent* entry = readdir(proc.get())) {
        // Names that are no process, such as "self", become 0 and are skipped. So is this process,
        // since the result is shown as another program's.
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid <= 0 || pid == getpid()) continue;
        const std::string fdFolder = "/proc/" + std::to_string(pid) + "/fd";
        std::unique_ptr<DIR, CloseDir> fds(opendir(fdFolder.c_str()));
        // Other users' processes usually keep this folder closed to an ordinary user, so an empty
        // result does not prove that nobody has the device open.
        if (!fds) continue;
        while (const dirent* fd = readdir(fds.get())) {
            struct stat open;
            if (fd->d_name[0] == '.' || stat((fdFolder + "/" + fd->d_name).c_str(), &open) != 0) continue;
            if (S_ISCHR(open.st_mode) && open.st_rdev == file.st_rdev) {
                found += (found.empty() ? "" : ", ") + Holder(pid);
                break;
            }
        }
    }
    return found;
}

std::string NameOfUser(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry ? entry->pw_name : std::to_string(uid);
}

// Collects the file's mode, owner and group and this process's effective ids for
// CheckDeviceAccess. An id with no name in the system's tables is shown as its number.
DeviceAccess AccessOf(const std::string& path, const struct stat& file) {
    DeviceOwnership device{path, file.st_mode, file.st_uid, NameOfUser(file.st_uid), file.st_gid, {}, {}};
    if (const group* entry = getgrgid(file.st_gid)) {
        device.groupName = entry->gr_name;
        for (char** member = entry->gr_mem; *member; ++member) device.groupMembers.emplace_back(*member);
    } else {
        device.groupName = std::to_string(file.st_gid);
    }
    Credentials user{geteuid(), {getegid()}, NameOfUser(geteuid())};
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        // The first call only counts. If the second gives another count, the list is left out and
        // the effective group alone stands.
        if (getgroups(count, groups.data()) == count) user.groups.insert(user.groups.end(), groups.begin(), groups.end());
    }
    return CheckDeviceAccess(device, user);
}

PortProblem NotPermitted(const std::string& path, const struct stat& file) {
    const DeviceAccess access = AccessOf(path, file);
    return {PortFault::NotPermitted,
            "permission denied: " + (access.allowed ? path + ": the system refuses it beyond the file's mode (an "
                                                             "access list or a security module)"
                                                    : access.advice)};
}

}  // namespace

// Goes through the steps of opening a serial line and stops at the first that fails: file there,
// character device, opens, is a terminal, can be locked. What passes them all is reported as
// Unknown.
PortProblem LookAtDevice(const PortName& name) {
    const std::string& path = name.device;
    struct stat file;
    if (stat(path.c_str(), &file) != 0) {
        if (errno == EACCES) return {PortFault::NotPermitted, "permission denied on the way to " + Shown(name)};
        return {PortFault::Missing, "no such device " + Shown(name) + "; " + SerialDevicesText(ListSerialDevices())};
    }
    if (!S_ISCHR(file.st_mode)) {
        return {PortFault::NotSerial, "not a serial device: " + Shown(name) + " is " + FileKind(file.st_mode)};
    }
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the line from becoming
    // this program's controlling terminal.
    const int descriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved at once, because the calls below may overwrite errno.
        const int error = errno;
        if (error == EACCES || error == EPERM) return NotPermitted(path, file);
        if (error == EBUSY) {
            const std::string openers = Openers(file);
            return {PortFault::Busy, "held by another program: " + (openers.empty() ? "another program" : openers) +
                                         " keeps " + Shown(name) + " to itself"};
        }
        if (error == ENXIO || error == ENODEV || error == EIO) {
            return {PortFault::NotSerial, "not a serial device: no hardware answers behind " + Shown(name)};
        }
        return {PortFault::Unknown, Shown(name) + ": " + std::strerror(error)};
    }
    termios terminal{};
    const bool serial = isatty(descriptor) && tcgetattr(descriptor, &terminal) == 0;
    // Tries the lock without waiting; the close below gives it up again, so the look does not keep
    // the port.
    const bool locked = serial && flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    close(descriptor);
    if (!serial) return {PortFault::NotSerial, "not a serial device: " + Shown(name) + " is " + FileKind(file.st_mode)};
    if (locked) {
        // The lock's owner is named first; failing that, the processes with the device open, then
        // no name at all.
        const pid_t holder = FlockHolder(file);
        const std::string openers = Openers(file);
        return {PortFault::Busy, "held by another program: " +
                                     (holder ? Holder(holder) : openers.empty() ? std::string("another program") : openers) +
                                     " has " + Shown(name) + " open"};
    }
    return {PortFault::Unknown, Shown(name) + " opens, but the driver could not set it up as a serial line"};
}

}  // namespace host
