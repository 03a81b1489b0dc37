// Placeholder until the profile reader lands: every key is missing.
#include <cstring>

#include "platform/platform.h"

namespace platform {

int32_t ProfileInt(const char*, const char*, int32_t defaultValue, const char*) { return defaultValue; }

void ProfileString(const char*, const char*, const char* defaultValue, char* buffer, uint32_t size, const char*) {
    if (buffer != defaultValue) {
        std::strncpy(buffer, defaultValue, size - 1);
        buffer[size - 1] = '\0';
    }
}

}  // namespace platform
