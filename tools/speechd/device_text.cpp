#include "device_text.h"

#include <iterator>
#include <optional>

#include "utf8.h"

namespace speechd {

namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where a byte has
// none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The Windows-1252 byte of a character that the device may be sent as it is.
std::optional<unsigned char> SafeByte(char32_t c) {
    if (c == U'@' || c < 0x20 || c == 0x7F || c == 0xA0) return std::nullopt;
    if (c < 0x80 || (c > 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (size_t i = 0; i < std::size(kHighControls); ++i) {
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

std::string ToDeviceText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char32_t> c = TakeUtf8(utf8);
        const std::optional<unsigned char> byte = c ? SafeByte(*c) : std::nullopt;
        const char out = byte && *byte != ' ' ? static_cast<char>(*byte) : ' ';
        if (out != ' ' || text.empty() || text.back() != ' ') text += out;
    }
    return text;
}

}  // namespace speechd
