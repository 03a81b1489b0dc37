// The serial and clock functions of platform.h on the double.
#include "fake_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace fake {

namespace {
FakePlatform state;
// The value is not used.
int device;  // its address is the open device's handle
bool deviceOpen = false;

void Log(platform::SerialHandle handle, const std::string& call) {
    // A call on the right handle after it was closed is a stray as well.
    const bool ours = deviceOpen && handle == &device;
    state.calls.push_back(ours ? call : "stray " + call);
}
}  // namespace

FakePlatform& Platform() { return state; }

void Reset() {
    // Assigning to the same object keeps references from an earlier Platform() call valid.
    state = FakePlatform{};
    deviceOpen = false;
}

}  // namespace fake

namespace platform {

using fake::Log;
using fake::state;

SerialHandle const kInvalidHandle = reinterpret_cast<SerialHandle>(~uintptr_t{0});

// Every system refuses an empty device name.
SerialHandle OpenSerialDevice(const char* name) noexcept {
    // Logged before the checks, so refused attempts show up too. A second open while the device is
    // open is refused.
    state.calls.push_back(std::string("open ") + name);
    if (state.openFails || *name == '\0' || fake::deviceOpen) return kInvalidHandle;
    fake::deviceOpen = true;
    return &fake::device;
}

void SetQueueSizes(SerialHandle device, uint32_t inputBytes, uint32_t outputBytes) noexcept {
    Log(device, "queues " + std::to_string(inputBytes) + " " + std::to_string(outputBytes));
}

bool ApplyLineSettings(SerialHandle device, const LineSettings&) noexcept {
    Log(device, "line settings");
    return !state.lineSettingsFail;
}

bool SetImmediateTimeouts(SerialHandle device) noexcept {
    Log(device, "timeouts");
    return !state.timeoutsFail;
}

void EnableLineControl(SerialHandle device) noexcept { Log(device, "line control"); }

bool WriteSerial(SerialHandle device, const void* data, uint32_t length, uint32_t& written) noexcept {
    Log(device, "write " + std::to_string(length));
    written = 0;
    if (state.writeFails) return false;
    // The capacity is used up across writes: with 10 left, two writes of 8 take 8 and then 2. A
    // short write still returns true; only `written` tells.
    written = std::min(length, state.writeCapacity);
    state.writeCapacity -= written;
    state.written.append(static_cast<const char*>(data), written);
    return true;
}

bool ReadSerial(SerialHandle device, void* buffer, uint32_t length, uint32_t& read, uint32_t startTick,
                uint32_t timeLimit) noexcept {
    Log(device, "read");
    read = 0;
    bool ok = true;
    if (state.reads.empty()) {
        state.tick += state.idleReadElapse;
    } else {
        fake::ScriptedRead& next = state.reads.front();
        state.tick += next.elapse;
        // The time is charged once per script entry. Five bytes with an elapse of 20, read 3 at a
        // time, give 3 bytes and 20 ms, then 2 bytes and no further time.
        next.elapse = 0;
        ok = !next.fails;
        if (ok) {
            read = std::min<uint32_t>(length, static_cast<uint32_t>(next.bytes.size()));
            std::memcpy(buffer, next.bytes.data(), read);
            next.bytes.erase(0, read);
        }
        // A failing entry is dropped with its bytes undelivered. An entry without bytes lasts for
        // one read, which scripts a read that takes time and finds nothing.
        if (next.fails || next.bytes.empty()) state.reads.pop_front();
    }
    // The start tick and the limit are only recorded; they do not shape the read, so a test checks
    // them here.
    state.readCalls.push_back({length, startTick, timeLimit, read});
    return ok;
}

void ClearSerialError(SerialHandle device) noexcept { Log(device, "clear error"); }

bool PurgeSerial(SerialHandle device) noexcept {
    Log(device, "purge");
    return true;
}

void SetRts(SerialHandle device, bool high) noexcept {
    Log(device, high ? "rts high" : "rts low");
}

void CloseSerialDevice(SerialHandle device) noexcept {
    Log(device, "close");
    // A stray close is logged but leaves the device open.
    if (device == &fake::device) fake::deviceOpen = false;
}

uint32_t TickCount() noexcept { return state.tick; }

void SleepMilliseconds(uint32_t milliseconds) noexcept {
    state.calls.push_back("sleep " + std::to_string(milliseconds));
    // Nothing really waits; the clock just moves on, so time-outs in the code under test pass at
    // once.
    state.tick += milliseconds;
}

}  // namespace platform
