#include <windows.h>

#include "platform/platform.h"

namespace platform {

void ModuleFileName(void* module, char* buffer, uint32_t size) {
    GetModuleFileNameA(static_cast<HMODULE>(module), buffer, size);
    buffer[size - 1] = '\0';  // older systems leave a cut path unterminated
}

}  // namespace platform
