#include "serial/comm_port.h"

#include <cstring>

#include "common/port_description.h"

namespace {
constexpr uint32_t kInputQueueBytes = 1024;
constexpr uint32_t kOutputQueueBytes = 2048;
constexpr size_t kNameSize = 40;
}  // namespace

int CommPort::Open(const char* description) noexcept {
    // The device's name, of which at most 39 characters are kept.
    const size_t deviceLength = port_description::DeviceNameLength(description);
    const size_t nameLength = deviceLength < kNameSize - 1 ? deviceLength : kNameSize - 1;
    char name[kNameSize];
    std::memcpy(name, description, nameLength);
    name[nameLength] = '\0';

    platform::LineSettings settings{};
    if (!platform::ParseLineSettings(description, deviceLength, settings)) return 0;

    handle = platform::OpenSerialDevice(name);
    if (handle == platform::kInvalidHandle) {
        handle = nullptr;
        return 0;
    }
    platform::SetQueueSizes(handle, kInputQueueBytes, kOutputQueueBytes);
    platform::ApplyLineSettings(handle, settings);  // a line the device cannot take is no failure
    // On failure the device stays open; destroying the port closes it.
    return platform::SetImmediateTimeouts(handle) ? 1 : 0;
}

void CommPort::Close() noexcept {
    if (handle != nullptr && handle != platform::kInvalidHandle) platform::CloseSerialDevice(handle);
    handle = nullptr;
}

int CommPort::Write(const void* data, uint32_t length) noexcept {
    if (handle == nullptr) return 1;
    uint32_t written = 0;
    if (platform::WriteSerial(handle, data, length, written) && written == length) return 1;
    platform::ClearSerialError(handle);  // what is written stays written; no retry
    return 0;
}

int CommPort::Read(void* buffer, int32_t count, uint32_t timeLimit) noexcept {
    int32_t total = 0;
    const uint32_t start = platform::TickCount();
    while (total < count) {
        uint32_t read = 0;
        if (!platform::ReadSerial(handle, static_cast<char*>(buffer) + total, static_cast<uint32_t>(count - total),
                                  read, start, timeLimit)) {
            platform::ClearSerialError(handle);
            return 0;  // also when earlier reads delivered bytes
        }
        total += static_cast<int32_t>(read);
        // Unsigned, so a wrap of the tick count does not end the read early.
        if (platform::TickCount() - start > timeLimit) return total;
    }
    return total;
}

int CommPort::Purge() noexcept { return platform::PurgeSerial(handle) ? 1 : 0; }

void CommPort::EnableLineControl() noexcept { platform::EnableLineControl(handle); }

void CommPort::SetRts(bool high) noexcept { platform::SetRts(handle, high); }
