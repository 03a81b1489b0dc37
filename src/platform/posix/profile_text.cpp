// Reading a settings file for the Linux backend's profile functions.
#include "platform/posix/profile_text.h"

#include <cstdlib>

#include "platform/platform.h"

namespace platform {

namespace {

// The characters of Windows-1252 from 0x80 to 0x9F. The five codes that the
// code page leaves undefined stand for the control characters of the same value.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One UTF-16 code unit as an ANSI character; '?' where the code page has none.
char ToAnsi(uint32_t unit) noexcept {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (uint32_t i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == unit) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decodes one well-formed UTF-8 sequence at in (shortest form, no surrogates,
// at most U+10FFFF) and returns its length; 0 when there is none.
uint32_t DecodeUtf8(const unsigned char* in, uint32_t available, uint32_t& codePoint) noexcept {
    constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    const unsigned char lead = in[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const uint32_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (available < length) return 0;
    codePoint = lead & (0x7Fu >> length);
    for (uint32_t i = 1; i < length; ++i) {
        if ((in[i] & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (in[i] & 0x3Fu);
    }
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Each conversion writes at most as many characters as it reads bytes, so
// it works in place: out never overtakes in.
uint32_t FromUtf8(const unsigned char* in, uint32_t length, char* out) noexcept {
    char* const start = out;
    while (length > 0) {
        uint32_t codePoint = 0;
        const uint32_t used = DecodeUtf8(in, length, codePoint);
        if (used == 0) {
            *out++ = '?';  // a byte that starts no character
            ++in, --length;
            continue;
        }
        if (codePoint > 0xFFFF) {
            *out++ = '?';  // two UTF-16 units, neither in the code page
            *out++ = '?';
        } else {
            *out++ = ToAnsi(codePoint);
        }
        in += used, length -= used;
    }
    return static_cast<uint32_t>(out - start);
}

uint32_t FromUtf16(const unsigned char* in, uint32_t length, bool bigEndian, char* out) noexcept {
    const uint32_t units = length / 2;  // an odd last byte is no character
    for (uint32_t i = 0; i < units; ++i, in += 2) {
        out[i] = ToAnsi(bigEndian ? (in[0] << 8 | in[1]) : (in[1] << 8 | in[0]));
    }
    return units;
}

bool StartsWith(const unsigned char* bytes, uint32_t length, const char* mark, uint32_t markLength) noexcept {
    if (length < markLength) return false;
    for (uint32_t i = 0; i < markLength; ++i) {
        if (bytes[i] != static_cast<unsigned char>(mark[i])) return false;
    }
    return true;
}

// Returns the length of the ANSI text that replaces the file's bytes.
uint32_t ConvertToAnsi(char* text, uint32_t length) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (StartsWith(bytes, length, "\xEF\xBB\xBF", 3)) return FromUtf8(bytes + 3, length - 3, text);
    if (StartsWith(bytes, length, "\xFF\xFE", 2)) return FromUtf16(bytes + 2, length - 2, false, text);
    if (StartsWith(bytes, length, "\xFE\xFF", 2)) return FromUtf16(bytes + 2, length - 2, true, text);
    return length;
}

}  // namespace

ProfileText::ProfileText(const char* path) noexcept {
    if (path == nullptr) return;
    FileHandle file = OpenFileShared(path);
    if (file == nullptr) return;
    uint32_t size = 0;
    uint32_t read = 0;
    if (FileSize(file, size)) {
        char* bytes = static_cast<char*>(std::malloc(size > 0 ? size : 1));
        if (bytes != nullptr && ReadFileBytes(file, bytes, size, read)) {
            text = bytes;
            length = ConvertToAnsi(bytes, read);
        } else {
            std::free(bytes);
        }
    }
    CloseFile(file);
}

ProfileText::~ProfileText() { std::free(text); }

}  // namespace platform
