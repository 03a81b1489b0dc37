#include "port_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace emulator {

PortWatcher::PortWatcher() : inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

PortWatcher::~PortWatcher() {
    if (inotify_ >= 0) close(inotify_);
}

void PortWatcher::Watch(const std::string& path) {
    if (inotify_ < 0) return;
    if (watch_ >= 0) inotify_rm_watch(inotify_, watch_);
    watch_ = path.empty() ? -1 : inotify_add_watch(inotify_, path.c_str(), IN_OPEN | IN_CLOSE);
    TakeChanges();  // nothing from the old device may be reported as the new one's
}

std::vector<PortWatcher::Change> PortWatcher::TakeChanges() {
    std::vector<Change> changes;
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while (inotify_ >= 0 && (length = read(inotify_, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->wd == watch_ && (event->mask & IN_OPEN) != 0) changes.push_back(Change::Opened);
            if (event->wd == watch_ && (event->mask & IN_CLOSE) != 0) changes.push_back(Change::Closed);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changes;
}

}  // namespace emulator
