#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>

#include "system/events.h"

namespace cli {

namespace {

std::atomic<bool> interrupted{false};
std::atomic<bool> outputGone{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

// A byte in this pipe wakes the poll: written by the signal handler and the
// input's reading thread, drained by the waiter.
int wakeEnds[2] = {-1, -1};

void OnSignal(int) {
    interrupted.store(true);
    WakeMainLoop();
}

bool Lost(short revents) { return (revents & (POLLERR | POLLHUP)) != 0; }

}  // namespace

void CatchInterrupt() {
    if (wakeEnds[0] < 0 && pipe2(wakeEnds, O_CLOEXEC | O_NONBLOCK) != 0) wakeEnds[0] = wakeEnds[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The default action comes back after the first signal.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool Interrupted() { return interrupted.load(); }

void WakeMainLoop() noexcept {
    const int saved = errno;  // a signal handler must leave errno as it was
    if (wakeEnds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeEnds[1], &byte, 1);  // a full pipe wakes already
    }
    errno = saved;
}

void WaitForEvents(int timeoutMs, int deviceDescriptor) {
    // Events 0: only errors and hang-ups are reported for these.
    pollfd watched[] = {{wakeEnds[0], POLLIN, 0},
                        {STDOUT_FILENO, 0, 0},
                        {STDERR_FILENO, 0, 0},
                        {deviceDescriptor, 0, 0}};
    if (!Interrupted() && !OutputGone()) poll(watched, 4, timeoutMs);
    if (Lost(watched[1].revents) || Lost(watched[2].revents)) outputGone.store(true);
    char drained[64];
    while (wakeEnds[0] >= 0 && read(wakeEnds[0], drained, sizeof drained) > 0) {
    }
}

bool OutputGone() {
    if (!std::cout.good() || !std::cerr.good()) outputGone.store(true);
    return outputGone.load();
}

}  // namespace cli
