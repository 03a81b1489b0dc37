/*
 * Locale-free text helpers over C strings. The two comparisons fold both sides with ToLower as
 * they walk, while ParseInteger reads white space, sign and digits in one pass, with DigitValue
 * deciding where the number ends.
 */
#include "common/ascii.h"

#include <limits>

namespace ascii {

bool EqualsIgnoringCase(const char* a, const char* b) {
    // Terminators must meet for a match: a shorter text mismatches at its own '\0', so neither
    // pointer runs past its end. An empty prefix, in the function below, matches every text.
    for (; ToLower(*a) == ToLower(*b); ++a, ++b) {
        if (*a == '\0') return true;
    }
    return false;
}

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text == '\0' || ToLower(*text) != ToLower(*prefix)) return false;
    }
    return true;
}

namespace {
// The 99 exceeds either base, so a non-digit ends ParseInteger's loop just as a digit too large
// for the base does: 'g' gives 16, which base 16 rejects.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}
}  // namespace

int32_t ParseInteger(const char* text, const char* end, int base) {
    // The bound is tested before the character is read, so with end given the text needs no
    // terminator.
    auto more = [&] { return (end == nullptr || text < end) && *text != '\0'; };
    while (more() && IsWhiteSpace(*text)) ++text;
    bool negative = false;
    if (more() && (*text == '+' || *text == '-')) negative = (*text++ == '-');
    // Accumulate the magnitude in 64 bits and stop growing once it is past
    // any 32-bit result, so that long digit runs cannot overflow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; more() && DigitValue(*text) < base; ++text) {
        magnitude = magnitude * base + DigitValue(*text);
        if (magnitude > kLimit) magnitude = kLimit;
    }
    // The limit is 2147483648, whose negative just fits in 32 bits; the positive side has to come
    // down by one, so "2147483648" gives 2147483647.
    if (negative) return static_cast<int32_t>(-magnitude);
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

}  // namespace ascii
