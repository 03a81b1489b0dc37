// UTF-16, the text of Windows' wide functions and of SAPI, to and from the
// UTF-8 the host core speaks. What is not valid in one (an unpaired
// surrogate, a stray byte) becomes U+FFFD in the other.
#pragma once

#include <string>
#include <string_view>

namespace host::sapi_voice {

std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace host::sapi_voice
