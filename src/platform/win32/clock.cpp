#include <windows.h>

#include "platform/platform.h"

namespace platform {

uint32_t TickCount() noexcept { return GetTickCount(); }
void SleepMilliseconds(uint32_t milliseconds) noexcept { Sleep(milliseconds); }

}  // namespace platform
