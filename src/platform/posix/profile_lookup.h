// Finding one key's value in a settings file's text, by the rules of the
// Windows profile functions.
#pragma once

#include <cstdint>

namespace platform {

struct ProfileValue {
    const char* text;
    uint32_t length;
};

// The value of key in section, names matched ignoring case (A to Z only).
// False when the section or the key is missing, or the key has no "=".
bool FindProfileValue(const char* begin, const char* end, const char* section, const char* key,
                      ProfileValue& value) noexcept;

}  // namespace platform
