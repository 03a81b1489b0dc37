// The encodings a host converts between: UTF-8, which Linux programs and
// speech-dispatcher use, and Windows-1252, the ANSI code page the driver
// takes its text in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

void AppendUtf8(std::string& out, char32_t character);
// Takes one character off the front of `text`, which is not empty. A byte
// that begins no well-formed sequence (overlong forms, surrogates and values
// past Unicode are not) is taken alone and gives nothing.
std::optional<char32_t> TakeUtf8(std::string_view& text);
// Whether the text is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(std::string_view text);
// The text as one line of UTF-8, for a message that quotes what a user or a
// program gave: line breaks, tabs and other control characters written as
// \n, \r, \t, \xNN or \uNNNN, and each byte that begins no well-formed
// character as \xNN.
std::string OneLine(std::string_view text);

// The Windows-1252 byte of a character; nothing when the code page lacks it,
// as it lacks a character for five of its bytes.
std::optional<unsigned char> Windows1252Byte(char32_t character);
// The character of a Windows-1252 byte; nothing for the five it lacks.
std::optional<char32_t> Windows1252Character(unsigned char byte);

}  // namespace host
