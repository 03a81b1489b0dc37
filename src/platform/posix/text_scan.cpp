// The C library's scan for a byte or the end of a text.
#include <cstring>

#include "platform/platform.h"

namespace platform {

const char* FindByteOrEnd(const char* text, char byte) noexcept {
    return strchrnul(text, static_cast<unsigned char>(byte));
}

}  // namespace platform
