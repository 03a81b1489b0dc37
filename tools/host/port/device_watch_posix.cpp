#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "port/device_watch.h"

namespace host {

// A descriptor of the watch's own, opened for nothing but poll: a hang-up
// shows on every descriptor of the line.
int DeviceWatch::OpenDescriptor(const std::string& device) {
    struct stat file {};
    if (device.empty() || stat(device.c_str(), &file) != 0 || !S_ISCHR(file.st_mode)) return -1;
    return open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void DeviceWatch::CloseDescriptor(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

bool DeviceWatch::SeesReplacement() { return true; }

bool DeviceWatch::HungUp() const {
    if (descriptor_ < 0) return false;
    pollfd line{descriptor_, 0, 0};
    return poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace host
