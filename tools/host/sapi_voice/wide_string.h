// Windows' wide strings (wchar_t is UTF-16 there) and UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "sapi_voice/utf16_text.h"

namespace host::sapi_voice {

// The casts below reinterpret wchar_t data as char16_t and back, which needs both to be the same
// size; other builds stop here.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "a Windows build");

inline std::string Narrow(std::wstring_view text) {
    return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::wstring Wide(std::string_view text) {
    const std::u16string wide = Utf16FromUtf8(text);
    // The length is passed along, so embedded nulls are kept.
    return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

}  // namespace host::sapi_voice
