#include "system/input_encoding.h"

namespace cli {

host::TextEncoding EncodingOf(std::string_view) { return host::TextEncoding::Windows1252; }

}  // namespace cli
