#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

SerialHandle const kInvalidHandle = INVALID_HANDLE_VALUE;

SerialHandle OpenSerialDevice(const char* name) noexcept {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

void SetQueueSizes(SerialHandle device, uint32_t inputBytes, uint32_t outputBytes) noexcept {
    SetupComm(device, inputBytes, outputBytes);
}

bool ApplyLineSettings(SerialHandle device, const LineSettings& settings) noexcept {
    DCB dcb;
    std::memcpy(&dcb, settings.storage, sizeof dcb);
    return SetCommState(device, &dcb) != FALSE;
}

bool SetImmediateTimeouts(SerialHandle device) noexcept {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 100;
    timeouts.WriteTotalTimeoutConstant = 1;
    return SetCommTimeouts(device, &timeouts) != FALSE;
}

void EnableLineControl(SerialHandle device) noexcept {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(device, &dcb);
    dcb.fOutxCtsFlow = TRUE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    SetCommState(device, &dcb);
}

bool WriteSerial(SerialHandle device, const void* data, uint32_t length, uint32_t& written) noexcept {
    DWORD count = 0;
    const BOOL ok = WriteFile(device, data, length, &count, nullptr);
    written = count;
    return ok != FALSE;
}

// The read time-outs make ReadFile return at once, so there is nothing to
// wait for here.
bool ReadSerial(SerialHandle device, void* buffer, uint32_t length, uint32_t& read, uint32_t, uint32_t) noexcept {
    DWORD count = 0;
    const BOOL ok = ReadFile(device, buffer, length, &count, nullptr);
    read = count;
    return ok != FALSE;
}

void ClearSerialError(SerialHandle device) noexcept {
    DWORD errors = 0;
    COMSTAT status{};
    ClearCommError(device, &errors, &status);
}

bool PurgeSerial(SerialHandle device) noexcept { return PurgeComm(device, PURGE_TXCLEAR | PURGE_RXCLEAR) != FALSE; }

void SetRts(SerialHandle device, bool high) noexcept { EscapeCommFunction(device, high ? SETRTS : CLRRTS); }

void CloseSerialDevice(SerialHandle device) noexcept { CloseHandle(device); }

}  // namespace platform
