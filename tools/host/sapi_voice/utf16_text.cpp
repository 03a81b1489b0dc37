/*
 * Each direction walks its input one code point at a time, so a malformed unit costs one U+FFFD
 * and the conversion goes on behind it.
 */
#include "sapi_voice/utf16_text.h"

#include <optional>

#include "text/text_encoding.h"

namespace host::sapi_voice {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t character = unit;
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // The index moves onto the low half here, so the loop does not meet it again as
            // unpaired. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHigh(unit) || IsLow(unit)) {
            character = kReplacement;
        }
        AppendUtf8(out, character);
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // A byte that begins nothing well-formed is taken alone.
        const char32_t character = TakeUtf8(text).value_or(kReplacement);
        if (character >= 0x10000) {
            // What exceeds 0x10000 is split into two tens of bits: 0x1F600 leaves 0xF600, giving
            // D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(character);
        }
    }
    return out;
}

}  // namespace host::sapi_voice
