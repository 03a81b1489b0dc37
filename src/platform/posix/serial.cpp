// The Linux backend's serial device, on termios: opened raw and as
// exclusively as Linux allows, read without blocking, written within the
// Win32 write time-out.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/platform.h"
#include "platform/posix/serial_device.h"
#include "platform/posix/tick.h"

namespace platform {

SerialHandle const kInvalidHandle = reinterpret_cast<SerialHandle>(~uintptr_t{0});

namespace {

// The Win32 write time-out the driver sets: 100 ms per byte plus 1 ms.
constexpr uint64_t kWriteMicrosecondsPerByte = 100000;
constexpr uint64_t kWriteExtraMicroseconds = 1000;
// How often a write that waits on CTS looks at the line again.
constexpr uint32_t kCtsPollMilliseconds = 1;

// Milliseconds from now until a monotonic moment, rounded up, for poll().
int MillisecondsUntil(uint64_t moment) noexcept {
    const uint64_t now = posix::MonotonicMicroseconds();
    if (moment <= now) return 0;
    const uint64_t milliseconds = (moment - now + 999) / 1000;
    return milliseconds > INT32_MAX ? INT32_MAX : static_cast<int>(milliseconds);
}

// Retries a system call that a signal interrupted.
template <typename Call>
auto Retry(Call call) noexcept {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// A pseudo-terminal has no modem lines; there CTS counts as always raised.
bool CtsRaised(int descriptor) noexcept {
    int lines = 0;
    if (ioctl(descriptor, TIOCMGET, &lines) != 0) return true;
    return (lines & TIOCM_CTS) != 0;
}

// Waits until the device can take output (and, when asked, CTS is raised)
// or the deadline passes; false on the deadline or a failed device.
bool WaitUntilWritable(const posix::SerialDevice& device, uint64_t deadline) noexcept {
    for (;;) {
        if (device.outputWaitsOnCts && !CtsRaised(device.descriptor)) {
            if (posix::MonotonicMicroseconds() >= deadline) return false;
            SleepMilliseconds(kCtsPollMilliseconds);
            continue;
        }
        pollfd ready{device.descriptor, POLLOUT, 0};
        const int result = Retry([&] { return poll(&ready, 1, MillisecondsUntil(deadline)); });
        if (result <= 0) return false;
        return (ready.revents & POLLOUT) != 0 || (ready.revents & (POLLERR | POLLHUP)) != 0;
    }
}

// The bytes queued, up to length: 0 when none, -1 when the device failed.
// With VMIN and VTIME 0 an empty queue reads as 0 bytes, or EAGAIN, and so
// does a device that hung up.
ssize_t ReadQueued(int descriptor, void* buffer, uint32_t length) noexcept {
    const ssize_t count = Retry([&] { return ::read(descriptor, buffer, length); });
    if (count < 0 && errno == EAGAIN) return 0;
    return count;
}

}  // namespace

SerialHandle OpenSerialDevice(const char* name) noexcept {
    // No controlling terminal, no wait for carrier.
    const int descriptor = Retry([&] { return open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (descriptor < 0) return kInvalidHandle;
    termios terminal{};
    // Unshared as CreateFileA opens it: TIOCEXCL binds everyone but root,
    // flock binds whoever else locks.
    if (!isatty(descriptor) || tcgetattr(descriptor, &terminal) != 0 || ioctl(descriptor, TIOCEXCL) != 0 ||
        flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return kInvalidHandle;
    }
    // Raw, but the framing stays the device's until a description sets it
    // (cfmakeraw would force 8 bits without parity). A pseudo-terminal
    // cannot show this: it forces 8 bits without parity itself.
    const tcflag_t framing = terminal.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR);
    cfmakeraw(&terminal);
    terminal.c_cflag = (terminal.c_cflag & ~(CSIZE | PARENB | PARODD | CMSPAR)) | framing | CLOCAL | CREAD;
    terminal.c_cc[VMIN] = 0;
    terminal.c_cc[VTIME] = 0;
    auto* device = new (std::nothrow) posix::SerialDevice{descriptor, false};
    if (device == nullptr || tcsetattr(descriptor, TCSANOW, &terminal) != 0) {
        delete device;
        ioctl(descriptor, TIOCNXCL);
        close(descriptor);
        return kInvalidHandle;
    }
    return device;
}

// The kernel sizes its own queues.
void SetQueueSizes(SerialHandle, uint32_t, uint32_t) noexcept {}

// Reads never block (the device is non-blocking) and each write keeps its
// own deadline, so there is nothing to set; the device must still answer.
bool SetImmediateTimeouts(SerialHandle device) noexcept {
    termios terminal{};
    return tcgetattr(posix::Device(device).descriptor, &terminal) == 0;
}

bool WriteSerial(SerialHandle handle, const void* data, uint32_t length, uint32_t& written) noexcept {
    const posix::SerialDevice& device = posix::Device(handle);
    const uint64_t deadline =
        posix::MonotonicMicroseconds() + kWriteMicrosecondsPerByte * length + kWriteExtraMicroseconds;
    const auto* bytes = static_cast<const unsigned char*>(data);
    written = 0;
    while (written < length) {
        if (!WaitUntilWritable(device, deadline)) return true;  // timed out: a short write, as on Windows
        const ssize_t count = Retry([&] { return write(device.descriptor, bytes + written, length - written); });
        if (count < 0) {
            if (errno == EAGAIN) continue;
            return false;  // the device is gone
        }
        written += static_cast<uint32_t>(count);
    }
    return true;
}

bool ReadSerial(SerialHandle handle, void* buffer, uint32_t length, uint32_t& read, uint32_t startTick,
                uint32_t timeLimit) noexcept {
    const int descriptor = posix::Device(handle).descriptor;
    read = 0;
    ssize_t count = ReadQueued(descriptor, buffer, length);
    if (count == 0) {
        // Nothing queued: wait for input, but not past the moment the caller stops.
        const uint64_t stop = posix::WhenTickPasses(posix::MonotonicMicroseconds(), startTick, timeLimit);
        pollfd ready{descriptor, POLLIN, 0};
        if (Retry([&] { return poll(&ready, 1, MillisecondsUntil(stop)); }) < 0) return false;
        if (ready.revents == 0) return true;  // nothing came in time
        count = ReadQueued(descriptor, buffer, length);
        // A device that hung up reads as empty but polls as hung up, at once.
        if (count == 0 && (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    }
    if (count < 0) return false;
    read = static_cast<uint32_t>(count);
    return true;
}

// Linux keeps no error state that blocks the device, as Windows does.
void ClearSerialError(SerialHandle) noexcept {}

bool PurgeSerial(SerialHandle device) noexcept { return tcflush(posix::Device(device).descriptor, TCIOFLUSH) == 0; }

void CloseSerialDevice(SerialHandle handle) noexcept {
    posix::SerialDevice* device = &posix::Device(handle);
    ioctl(device->descriptor, TIOCNXCL);
    close(device->descriptor);  // also drops the lock
    delete device;
}

}  // namespace platform
