#pragma once

#include <cstdint>

#include "platform/platform.h"

// The driver's serial port: opens a device from a port description, sets the
// line, the queues and the time-outs, moves bytes and drives the modem lines.
// Only it touches the device's handle. It knows nothing of the synthesizer's
// commands.
class CommPort {
public:
    CommPort() noexcept = default;
    ~CommPort() { Close(); }
    CommPort(const CommPort&) = delete;
    CommPort& operator=(const CommPort&) = delete;

    // 1 when the device is open and set up, 0 otherwise.
    int Open(const char* description) noexcept;
    void Close() noexcept;
    // 1 when every byte was written (also when no device is open), 0 otherwise.
    int Write(const void* data, uint32_t length) noexcept;
    // Polls the input queue until count bytes arrived or more than timeLimit
    // milliseconds passed; the number of bytes read, 0 after a read error.
    int Read(void* buffer, int32_t count, uint32_t timeLimit) noexcept;
    int Purge() noexcept;
    // Output waits on CTS, DTR and RTS on; the rest of the line is kept.
    void EnableLineControl() noexcept;
    void SetRts(bool high) noexcept;

private:
    friend struct CommPortAccess;  // the serial tests look at the handle

    platform::SerialHandle handle = nullptr;
};
