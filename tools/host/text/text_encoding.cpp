/*
 * Converts single characters to and from UTF-8 and Windows-1252, and builds text checks and
 * quoting on top. TakeUtf8 is the one decoder: it always consumes at least one byte, which is what
 * lets the loops in IsUtf8 and OneLine end on malformed input. Failure is an empty optional
 * throughout, so U+0000 remains an ordinary character.
 */
#include "text/text_encoding.h"

#include <iterator>

namespace host {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9, for example, becomes 0xC3 0xA9: the top bits go in the lead byte, the low six in
        // the continuation byte.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

struct LeadByte {
    size_t length;  // 0: begins no sequence
    char32_t bits;
    char32_t smallest;  // a shorter sequence would do below this: overlong
};

LeadByte Classify(unsigned char lead) {
    if (lead < 0x80) return {1, lead, 0};
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; above 0xF4
    // every value would be past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return {2, lead & 0x1Fu, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF) return {3, lead & 0x0Fu, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4) return {4, lead & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

std::optional<char32_t> TakeUtf8(std::string_view& text) {
    const LeadByte lead = Classify(static_cast<unsigned char>(text.front()));
    // The length is checked before the loop indexes the text, so a sequence cut off at the end is
    // never read past.
    bool valid = lead.length != 0 && lead.length <= text.size();
    char32_t c = lead.bits;
    for (size_t i = 1; valid && i < lead.length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        valid = (next & 0xC0) == 0x80;
        c = (c << 6) | (next & 0x3Fu);
    }
    // Rejects what has the right shape but a wrong value: E0 80 80 is overlong, ED A0 80 is the
    // surrogate U+D800, and F4 90 80 80 is 0x110000.
    valid = valid && c >= lead.smallest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    // A failure costs only the lead byte, so C3 41 gives nothing for C3 and then a normal "A".
    text.remove_prefix(valid ? lead.length : 1);
    if (!valid) return std::nullopt;
    return c;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!TakeUtf8(text)) return false;
    }
    return true;
}

std::string OneLine(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    const auto hex = [&](std::string& out, char32_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
    };
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const std::string_view before = text;
        const auto first = static_cast<unsigned char>(text.front());
        const std::optional<char32_t> c = TakeUtf8(text);
        // C0 and C1 controls, DEL, and the line and paragraph separators.
        const bool control =
            c && (*c < 0x20 || (*c >= 0x7F && *c < 0xA0) || *c == 0x2028 || *c == 0x2029);
        if (c && !control) {
            // The difference in sizes is what TakeUtf8 consumed, so the original bytes are copied
            // without encoding them again.
            line.append(before.data(), before.size() - text.size());
        } else if (c == U'\n') {
            line += "\\n";
        } else if (c == U'\r') {
            line += "\\r";
        } else if (c == U'\t') {
            line += "\\t";
        } else if (!c || *c < 0x80) {
            line += "\\x";
            hex(line, first, 2);
        } else {
            line += "\\u";
            hex(line, *c, 4);
        }
    }
    return line;
}

namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where a byte has
// none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<unsigned char> Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    // The index gives the byte: U+20AC is entry 0, so 0x80. Characters U+0080 to U+009F match no
    // entry and give nothing.
    for (size_t i = 0; i < std::size(kHighControls); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<char32_t> Windows1252Character(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t c = kHighControls[byte - 0x80];
    if (c == 0) return std::nullopt;
    return c;
}

}  // namespace host
