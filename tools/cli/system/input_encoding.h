// The code page a word of the user's text arrives in.
#pragma once

#include <string_view>

#include "text/device_text.h"

namespace cli {

// On Linux text from a terminal or a file is UTF-8 as a rule, and a word
// that is not was most likely meant as ANSI; Windows passes ANSI already.
host::TextEncoding EncodingOf(std::string_view word);

}  // namespace cli
