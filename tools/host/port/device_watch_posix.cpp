#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "port/device_watch.h"

namespace host {

namespace {

// A descriptor of ours, duplicated, that is open on the same device file.
int DuplicateOf(const std::string& path) {
    struct stat device {};
    if (path.empty() || stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return -1;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    int found = -1;
    while (const dirent* entry = readdir(folder)) {
        const int descriptor = std::atoi(entry->d_name);
        if (entry->d_name[0] == '.' || descriptor == dirfd(folder)) continue;
        struct stat open {};
        if (fstat(descriptor, &open) == 0 && S_ISCHR(open.st_mode) && open.st_rdev == device.st_rdev) {
            found = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace

DeviceWatch::DeviceWatch(std::string description, const PortName& opened)
    : description_(std::move(description)),
      device_(opened.missing ? std::string() : opened.device),
      descriptor_(DuplicateOf(device_)) {}

DeviceWatch::~DeviceWatch() {
    if (descriptor_ >= 0) close(descriptor_);
}

bool DeviceWatch::HungUp() const {
    if (descriptor_ < 0) return false;
    pollfd line{descriptor_, 0, 0};
    return poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace host
