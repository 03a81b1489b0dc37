/*
 * Decodes text one character at a time, in either encoding, and writes each as one Windows-1252
 * byte or a space. TakeCharacter and SafeByte both answer with an empty optional for what cannot
 * go through, so ToDeviceText treats undecodable and refused input alike.
 */
#include "text/device_text.h"

#include <optional>

#include "text/text_encoding.h"

namespace host {

namespace {

// The byte a character goes to the device as; nothing for one that goes as
// a space.
std::optional<unsigned char> SafeByte(char32_t c, DeviceCommands commands) {
    if (c < 0x20 || c == 0x7F || c == 0xA0) return std::nullopt;
    if (c == U'@' && commands == DeviceCommands::Refused) return std::nullopt;
    return Windows1252Byte(c);
}

std::optional<char32_t> TakeCharacter(std::string_view& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return TakeUtf8(text);
    const auto byte = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    return Windows1252Character(byte);
}

}  // namespace

std::string ToDeviceText(std::string_view text, TextEncoding encoding, DeviceCommands commands) {
    std::string device;
    device.reserve(text.size());
    while (!text.empty()) {
        const std::optional<char32_t> c = TakeCharacter(text, encoding);
        const std::optional<unsigned char> byte = c ? SafeByte(*c, commands) : std::nullopt;
        const char out = byte ? static_cast<char>(*byte) : ' ';
        // A space is added only at the front or after a non-space: "a\n\nb" gives "a b", and a
        // leading "\n" still leaves one space.
        if (out != ' ' || device.empty() || device.back() != ' ') device += out;
    }
    return device;
}

}  // namespace host
