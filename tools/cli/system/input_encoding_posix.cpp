#include "system/input_encoding.h"

#include "text/text_encoding.h"

namespace cli {

host::TextEncoding EncodingOf(std::string_view word) {
    return host::IsUtf8(word) ? host::TextEncoding::Utf8 : host::TextEncoding::Windows1252;
}

}  // namespace cli
