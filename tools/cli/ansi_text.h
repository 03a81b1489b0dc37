// Text for the driver, which takes the ANSI code page (Windows-1252). On
// Linux the text usually arrives as UTF-8; a host converts it.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Whether the text is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(std::string_view text);

// The Windows-1252 bytes for a UTF-8 text; a character that the code page
// lacks becomes "?", and a byte that begins no UTF-8 sequence stays as it is.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace cli
