#include <windows.h>

#include "platform/platform.h"

namespace platform {

void ModuleFileName(void* module, char* buffer, uint32_t size) {
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, size);
    if (length == 0 || length >= size) buffer[0] = '\0';  // older systems leave a cut path unterminated
}

}  // namespace platform
