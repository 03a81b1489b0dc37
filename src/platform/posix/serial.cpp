// Placeholder until the termios backend lands: no device can be opened.
#include "platform/platform.h"

namespace platform {

SerialHandle const kInvalidHandle = reinterpret_cast<SerialHandle>(~uintptr_t{0});

bool ParseLineSettings(const char*, LineSettings&) { return false; }
SerialHandle OpenSerialDevice(const char*) { return kInvalidHandle; }
void SetQueueSizes(SerialHandle, uint32_t, uint32_t) {}
bool ApplyLineSettings(SerialHandle, const LineSettings&) { return false; }
bool SetImmediateTimeouts(SerialHandle) { return false; }
void EnableLineControl(SerialHandle) {}
bool WriteSerial(SerialHandle, const void*, uint32_t, uint32_t& written) { written = 0; return false; }
bool ReadSerial(SerialHandle, void*, uint32_t, uint32_t& read, uint32_t, uint32_t) { read = 0; return false; }
void ClearSerialError(SerialHandle) {}
bool PurgeSerial(SerialHandle) { return false; }
void SetRts(SerialHandle, bool) {}
void CloseSerialDevice(SerialHandle) {}

}  // namespace platform
