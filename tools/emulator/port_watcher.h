// Notices the driver opening and closing the port: inotify on the slave's
// device node, watched after our own open of it.
#pragma once

#include <string>
#include <vector>

namespace emulator {

class PortWatcher {
public:
    enum class Change { Opened, Closed };

    PortWatcher();
    ~PortWatcher();
    PortWatcher(const PortWatcher&) = delete;
    PortWatcher& operator=(const PortWatcher&) = delete;

    // Watches `path` instead of what was watched before; an empty path
    // watches nothing.
    void Watch(const std::string& path);
    // The descriptor to poll; -1 when inotify is not available.
    int descriptor() const { return inotify_; }
    // What happened since the last call.
    std::vector<Change> TakeChanges();

private:
    int inotify_ = -1;
    int watch_ = -1;
};

}  // namespace emulator
