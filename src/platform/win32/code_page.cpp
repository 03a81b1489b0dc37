#include <windows.h>

#include "platform/platform.h"

namespace platform {

void ConvertAnsiToOem(const unsigned char* source, unsigned char* destination, uint32_t length) {
    CharToOemBuffA(reinterpret_cast<const char*>(source), reinterpret_cast<char*>(destination), length);
}

}  // namespace platform
