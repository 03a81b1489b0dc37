#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {
// A null file name would make the profile functions read win.ini, and Wine's
// overrun their own stack on a relative name of MAX_PATH characters or more.
// Windows can open neither as a file, so both read as a missing file without
// being passed on.
bool CanBeOpened(const char* path) noexcept { return path != nullptr && strnlen(path, MAX_PATH) < MAX_PATH; }
}  // namespace

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path) {
    if (!CanBeOpened(path)) return defaultValue;
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

void ProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   uint32_t size, const char* path) {
    if (!CanBeOpened(path)) {
        if (size > 0 && buffer != defaultValue) lstrcpynA(buffer, defaultValue != nullptr ? defaultValue : "", size);
        return;
    }
    GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
}

}  // namespace platform
