#include "device_text.h"

#include <optional>

#include "text_encoding.h"

namespace speechd {

namespace {

// The Windows-1252 byte of a character that the device may be sent as it is.
std::optional<unsigned char> SafeByte(char32_t c) {
    if (c == U'@' || c < 0x20 || c == 0x7F || c == 0xA0) return std::nullopt;
    return host::Windows1252Byte(c);
}

}  // namespace

std::string ToDeviceText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char32_t> c = host::TakeUtf8(utf8);
        const std::optional<unsigned char> byte = c ? SafeByte(*c) : std::nullopt;
        const char out = byte && *byte != ' ' ? static_cast<char>(*byte) : ' ';
        if (out != ' ' || text.empty() || text.back() != ' ') text += out;
    }
    return text;
}

}  // namespace speechd
