// Character rules of the driver's text handling: fixed, never the locale's.
#pragma once

#include <cstdint>

namespace ascii {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Folds A to Z only.
constexpr char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole texts equal, case folded for A to Z only.
bool EqualsIgnoringCase(const char* a, const char* b);
// prefix is the beginning of text, case folded for A to Z only.
bool StartsWithIgnoringCase(const char* text, const char* prefix);

// Reads a number as the C library's strtol would in the "C" locale: leading
// white space, an optional sign, then digits of the base (10 or 16, either
// case) up to the first other character, or up to end when end is not null.
// No digits give 0; a value beyond 32 bits saturates.
int32_t ParseInteger(const char* text, const char* end, int base);

}  // namespace ascii
