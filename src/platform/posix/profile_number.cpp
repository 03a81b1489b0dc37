#include "platform/posix/profile_number.h"

namespace platform::posix {

namespace {

uint32_t DigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
    return 16;
}

}  // namespace

ProfileNumber ParseProfileNumber(const char* text, uint32_t length) noexcept {
    const char* end = text + (length < 29 ? length : 29);
    while (text < end && static_cast<unsigned char>(*text) <= ' ') ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    uint32_t base = 10;
    if (end - text >= 2 && text[0] == '0') {
        base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : text[1] == 'b' ? 2 : 10;
        if (base != 10) text += 2;
    }
    const char* const firstDigit = text;
    uint32_t magnitude = 0;
    for (; text < end && DigitValue(*text) < base; ++text) magnitude = magnitude * base + DigitValue(*text);
    return {static_cast<int32_t>(negative ? 0u - magnitude : magnitude), text > firstDigit && text == end};
}

}  // namespace platform::posix
