// A settings file's whole content as text in the ANSI code page (Windows-1252),
// read afresh for every lookup so that an edit shows at the next one.
#pragma once

#include <cstdint>

namespace platform {

class ProfileText {
public:
    // A file that is missing or cannot be read gives the empty text: every
    // key in it is missing. A file that begins with a UTF-8 or UTF-16
    // byte-order mark is converted, as Windows converts it.
    explicit ProfileText(const char* path) noexcept;
    ~ProfileText();
    ProfileText(const ProfileText&) = delete;
    ProfileText& operator=(const ProfileText&) = delete;

    const char* Begin() const noexcept { return text; }
    const char* End() const noexcept { return text + length; }

private:
    char* text = nullptr;
    uint32_t length = 0;
};

}  // namespace platform
