// How the profile functions read a number on Linux, as GetPrivateProfileIntA
// reads one. Makes no system call, so the command line's settings check
// compiles it too, on both systems, and judges values as the driver reads them.
#pragma once

#include <cstdint>

namespace platform::posix {

struct ProfileNumber {
    int32_t value;
    // Digits, and nothing after them in the characters read.
    bool whole;
};

// Windows reads the number from the first 29 characters of the value: it
// skips control characters and spaces, takes a sign and a prefix "0x", "0o"
// or "0b" (lower case only), then the digits up to the first other
// character, wrapping around at 32 bits. No digits give 0.
ProfileNumber ParseProfileNumber(const char* text, uint32_t length) noexcept;

}  // namespace platform::posix
