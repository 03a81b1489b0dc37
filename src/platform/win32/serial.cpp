#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

SerialHandle const kInvalidHandle = INVALID_HANDLE_VALUE;

static_assert(sizeof(DCB) <= sizeof(LineSettings::storage), "a DCB fits the line settings");

namespace {
DCB& AsDcb(LineSettings& settings) { return *reinterpret_cast<DCB*>(settings.storage); }
const DCB& AsDcb(const LineSettings& settings) { return *reinterpret_cast<const DCB*>(settings.storage); }
}  // namespace

bool ParseLineSettings(const char* description, LineSettings& settings) {
    DCB& dcb = AsDcb(settings);
    std::memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    return BuildCommDCBA(description, &dcb) != FALSE;
}

SerialHandle OpenSerialDevice(const char* name) {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

void SetQueueSizes(SerialHandle device, uint32_t inputBytes, uint32_t outputBytes) {
    SetupComm(device, inputBytes, outputBytes);
}

bool ApplyLineSettings(SerialHandle device, const LineSettings& settings) {
    DCB dcb = AsDcb(settings);
    return SetCommState(device, &dcb) != FALSE;
}

bool SetImmediateTimeouts(SerialHandle device) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 100;
    timeouts.WriteTotalTimeoutConstant = 1;
    return SetCommTimeouts(device, &timeouts) != FALSE;
}

void EnableLineControl(SerialHandle device) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(device, &dcb);
    dcb.fOutxCtsFlow = TRUE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    SetCommState(device, &dcb);
}

bool WriteSerial(SerialHandle device, const void* data, uint32_t length, uint32_t& written) {
    DWORD count = 0;
    const BOOL ok = WriteFile(device, data, length, &count, nullptr);
    written = count;
    return ok != FALSE;
}

// The read time-outs make ReadFile return at once, so there is nothing to
// wait for here.
bool ReadSerial(SerialHandle device, void* buffer, uint32_t length, uint32_t& read, uint32_t, uint32_t) {
    DWORD count = 0;
    const BOOL ok = ReadFile(device, buffer, length, &count, nullptr);
    read = count;
    return ok != FALSE;
}

void ClearSerialError(SerialHandle device) {
    DWORD errors = 0;
    COMSTAT status{};
    ClearCommError(device, &errors, &status);
}

bool PurgeSerial(SerialHandle device) { return PurgeComm(device, PURGE_TXCLEAR | PURGE_RXCLEAR) != FALSE; }

void SetRts(SerialHandle device, bool high) { EscapeCommFunction(device, high ? SETRTS : CLRRTS); }

void CloseSerialDevice(SerialHandle device) { CloseHandle(device); }

}  // namespace platform
