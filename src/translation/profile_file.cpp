#include "translation/profile_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/ascii.h"
#include "platform/platform.h"

namespace {

bool IsSpaceOrTab(char c) noexcept { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

// Stops at the zero byte that ends the text.
char* SkipLineEnds(char* p) noexcept {
    while (IsLineEnd(*p)) ++p;
    return p;
}

// The next carriage return or the zero byte: a line feed alone ends no line.
char* EndOfLine(char* p) noexcept {
    while (*p != '\0' && *p != '\r') ++p;
    return p;
}

template <typename Char>
Char* TrimEnd(Char* begin, Char* end) noexcept {
    while (end > begin && ascii::IsWhiteSpace(end[-1])) --end;
    return end;
}

// Copies the range, at most size - 1 characters, and terminates it.
void CopyRangeCut(const char* begin, const char* end, char* destination, int32_t size) noexcept {
    const size_t length = std::min(static_cast<size_t>(end - begin), static_cast<size_t>(size - 1));
    std::memcpy(destination, begin, length);
    destination[length] = '\0';
}

// Splits one line (its first byte not blank, its end at the carriage return)
// into key and value. The first byte always belongs to the key, so "==x" has
// the key "=". False for comments and lines without a key and a "=".
bool ParseLine(const char* line, const char* end, char* key, int32_t keySize, char* value,
               int32_t valueSize) noexcept {
    if (*line == ';') return false;
    end = TrimEnd(line, end);
    if (end == line) return false;
    const char* separator = std::find(line + 1, end, '=');
    if (separator == end) return false;
    const char* keyEnd = TrimEnd(line, separator);
    if (keyEnd == line) return false;
    const char* valueStart = separator + 1;
    while (valueStart < end && ascii::IsWhiteSpace(*valueStart)) ++valueStart;
    CopyRangeCut(line, keyEnd, key, keySize);
    CopyRangeCut(valueStart, end, value, valueSize);
    return true;
}

// "\<decimal digits>" becomes the single byte (number modulo 256); whatever
// follows the digits is dropped. No digits, or a multiple of 256, leave the
// empty string.
void DecodeEscape(char* text) noexcept {
    if (*text != '\\') return;
    unsigned number = 0;
    for (const char* digit = text + 1; ascii::IsDigit(*digit); ++digit) number = (number * 10 + (*digit - '0')) % 256;
    text[0] = static_cast<char>(number);
    text[1] = '\0';
}

}  // namespace

bool ProfileSection::NextEntry(char* key, int32_t keySize, char* value, int32_t valueSize,
                               uint32_t flags) noexcept {
    if (cursor == nullptr) cursor = bodyStart;
    while (cursor < bodyEnd) {
        while (cursor < bodyEnd && IsSpaceOrTab(*cursor)) ++cursor;
        if (cursor == bodyEnd) return false;
        const char* line = cursor;
        // Not bounded by bodyEnd: a line that began with a line feed or other
        // white space may run on into the next header.
        cursor = EndOfLine(cursor);
        if (cursor > bodyEnd) return false;
        const bool isEntry = ParseLine(line, cursor, key, keySize, value, valueSize);
        cursor = SkipLineEnds(cursor);
        if (isEntry) {
            if (flags & DecodeKey) DecodeEscape(key);
            if (flags & DecodeValue) DecodeEscape(value);
            return true;
        }
    }
    return false;
}

bool ProfileFile::Load(const char* path) noexcept {
    // A reader holds one file: nothing of an earlier load may point into a new buffer.
    buffer.reset();
    sections.reset();
    byteCount = 0;
    sectionCount = 0;

    platform::FileHandle file = platform::OpenFileShared(path);
    if (file == nullptr) return false;
    uint32_t size = 0;
    // size + 1 must fit in size_t (it does not for 4 GiB - 1 on a 32-bit system).
    if (!platform::FileSize(file, size) || size == 0 || static_cast<size_t>(size) + 1 == 0) {
        platform::CloseFile(file);
        return false;
    }
    buffer.reset(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (buffer == nullptr) {
        platform::CloseFile(file);
        return false;
    }
    const bool read = platform::ReadFileBytes(file, buffer.get(), size, byteCount);
    platform::CloseFile(file);
    if (!read) return false;
    buffer[byteCount] = '\0';
    return IndexSections();
}

bool ProfileFile::IndexSections() noexcept {
    sectionCount = 0;
    char* const text = buffer.get();
    // Every header has its own "[" among the bytes read, so this many slots
    // always suffice, whatever the walk below finds.
    const size_t capacity = static_cast<size_t>(std::count(text, text + byteCount, '['));
    if (capacity == 0) return true;
    // More slots than an allocation can hold (from 134,217,728 on a 32-bit
    // system) would make new[] throw even in its nothrow form: no memory.
    if (capacity > PTRDIFF_MAX / sizeof(ProfileSection)) return false;
    sections.reset(new (std::nothrow) ProfileSection[capacity]);
    if (sections == nullptr) return false;

    ProfileSection* current = nullptr;
    char* p = text;
    while (*p != '\0') {
        while (ascii::IsWhiteSpace(*p)) ++p;
        char* const lineStart = p;
        char* nameStart = nullptr;
        if (*p == '[') nameStart = ++p;
        char* lastBracket = nullptr;
        for (; *p != '\0' && *p != '\r'; ++p) {
            if (*p == ']') lastBracket = p;
        }
        p = SkipLineEnds(p);
        if (nameStart == nullptr || lastBracket == nullptr) continue;

        if (current != nullptr) {
            current->bodyEnd = lineStart;
            ++sectionCount;
        }
        current = &sections[sectionCount];
        while (nameStart < lastBracket && ascii::IsWhiteSpace(*nameStart)) ++nameStart;
        *TrimEnd(nameStart, lastBracket) = '\0';
        *current = ProfileSection{nameStart, p, p, nullptr};
    }
    // The walk stops at the first zero byte: the terminator, or one inside the file.
    if (current != nullptr) {
        current->bodyEnd = p;
        ++sectionCount;
    }
    return true;
}

ProfileSection* ProfileFile::GetSection(int32_t index) const noexcept {
    if (index < 0 || index >= sectionCount) return nullptr;
    return &sections[index];
}
