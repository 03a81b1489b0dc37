// The Linux backend's profile functions (Linux has none), giving what
// GetPrivateProfileIntA and GetPrivateProfileStringA give. The file is read
// again at every call, as Windows does: nothing is cached.
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/profile_lookup.h"
#include "platform/posix/profile_number.h"
#include "platform/posix/profile_text.h"

namespace platform {

namespace {

// Copies at most size - 1 characters and terminates; source may be buffer.
void MoveCut(const char* source, size_t length, char* buffer, uint32_t size) noexcept {
    if (length > size - 1) length = size - 1;
    std::memmove(buffer, source, length);
    buffer[length] = '\0';
}

}  // namespace

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path) {
    const ProfileText text(path);
    ProfileValue value{};
    if (!FindProfileValue(text.Begin(), text.End(), section, key, value) || value.length == 0) return defaultValue;
    return posix::ParseProfileNumber(value.text, value.length).value;
}

void ProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   uint32_t size, const char* path) {
    if (size == 0) return;
    const ProfileText text(path);
    ProfileValue value{};
    if (FindProfileValue(text.Begin(), text.End(), section, key, value)) {
        MoveCut(value.text, value.length, buffer, size);
        return;
    }
    // Windows drops the default's trailing spaces, but never its first character.
    const char* fallback = defaultValue != nullptr ? defaultValue : "";
    size_t length = std::strlen(fallback);
    while (length > 1 && fallback[length - 1] == ' ') --length;
    MoveCut(fallback, length, buffer, size);
}

}  // namespace platform
