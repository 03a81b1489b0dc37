// The Linux backend's profile functions (Linux has none), giving what
// GetPrivateProfileIntA and GetPrivateProfileStringA give. The file is read
// again at every call, as Windows does: nothing is cached.
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/profile_lookup.h"
#include "platform/posix/profile_text.h"

namespace platform {

namespace {

uint32_t DigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
    return 16;
}

// Windows reads the number from the first 29 characters of the value: it
// skips control characters and spaces, takes a sign and a prefix "0x", "0o"
// or "0b" (lower case only), then the digits up to the first other
// character, wrapping around at 32 bits. No digits give 0.
int32_t ParseNumber(const char* text, uint32_t length) noexcept {
    const char* end = text + (length < 29 ? length : 29);
    while (text < end && static_cast<unsigned char>(*text) <= ' ') ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    uint32_t base = 10;
    if (end - text >= 2 && text[0] == '0') {
        base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : text[1] == 'b' ? 2 : 10;
        if (base != 10) text += 2;
    }
    uint32_t magnitude = 0;
    for (; text < end && DigitValue(*text) < base; ++text) magnitude = magnitude * base + DigitValue(*text);
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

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
    return ParseNumber(value.text, value.length);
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
