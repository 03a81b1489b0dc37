#include <windows.h>

#include "platform/platform.h"

namespace platform {

uint32_t TickCount() { return GetTickCount(); }
void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
