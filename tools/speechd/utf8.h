// UTF-8, the encoding of everything speech-dispatcher sends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace speechd {

void AppendUtf8(std::string& out, char32_t character);
// Takes one character off the front of `text`, which is not empty. A byte that begins no valid
// sequence is taken alone and gives nothing.
std::optional<char32_t> TakeUtf8(std::string_view& text);

}  // namespace speechd
