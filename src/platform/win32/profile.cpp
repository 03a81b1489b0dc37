#include <windows.h>

#include "platform/platform.h"

namespace platform {

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path) {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

void ProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   uint32_t size, const char* path) {
    GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
}

}  // namespace platform
