// The scan for a byte or the end of a text. The Windows C library has no
// single call for it, so a text without the byte is scanned twice.
#include <cstring>

#include "platform/platform.h"

namespace platform {

const char* FindByteOrEnd(const char* text, char byte) noexcept {
    const char* found = std::strchr(text, byte);
    return found != nullptr ? found : text + std::strlen(text);
}

}  // namespace platform
