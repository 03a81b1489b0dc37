// What a session of the C interface reported to a test's host, in order, and
// waits on it. The callback runs on the session's thread; the test reads on
// its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "talvern_host.h"

namespace e2e {

struct HostEvent {
    int32_t kind;
    uint32_t value;
    std::string message;
};

class EventLog {
public:
    // The callback to give talvern_host_open, with the log as its user value.
    static void TALVERN_HOST_CALL Record(void* user, int32_t kind, uint32_t value, const char* message) {
        auto* log = static_cast<EventLog*>(user);
        const HostEvent event{kind, value, message == nullptr ? "(null)" : message};
        std::function<void(const HostEvent&)> then;
        {
            std::lock_guard<std::mutex> lock(log->mutex_);
            then = log->then_;
        }
        // Before the event is seen: a test that waits for it finds done what
        // the host did on it.
        if (then) then(event);
        std::lock_guard<std::mutex> lock(log->mutex_);
        log->events_.push_back(event);
        log->changed_.notify_all();
    }

    // What the host does on each event, on the session's thread.
    void Then(std::function<void(const HostEvent&)> then) {
        std::lock_guard<std::mutex> lock(mutex_);
        then_ = std::move(then);
    }

    // The events once `count` of `kind` have come, or all there are after
    // the time.
    std::vector<HostEvent> WaitFor(int32_t kind, std::chrono::milliseconds timeout, size_t count = 1) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return CountLocked(kind) >= count; });
        return events_;
    }

    std::vector<HostEvent> Events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

    size_t Count(int32_t kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        return CountLocked(kind);
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }

private:
    size_t CountLocked(int32_t kind) const {
        size_t count = 0;
        for (const HostEvent& event : events_) count += event.kind == kind;
        return count;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<HostEvent> events_;
    std::function<void(const HostEvent&)> then_;
};

}  // namespace e2e
