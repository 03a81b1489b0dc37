// The line rules, as Windows applies them:
// - lines end at CR or LF, in any mix;
// - blanks (space, tab, VT, FF and Ctrl-Z) around a line, a name or a value
//   are dropped, and a name or a value ends at a NUL byte;
// - "[name]" opens a section, the name running to the last "]" of the line;
//   a line that begins with "[" but has no "]" is neither section nor key;
// - any other line is a key, its name running to the first "=" and its value
//   from there; a line without "=" is a key with no value;
// - lines before the first section form a section without a name;
// - of sections with the same name only the first counts, and within it
//   only the first key of a name;
// - a value in a matching pair of double or single quotes loses them.
// Comment lines need no rule: the name of ";key=value" begins with ";",
// which no one asks for.
#include "platform/posix/profile_lookup.h"

#include <algorithm>

#include "common/ascii.h"

namespace platform {

namespace {

struct Span {
    const char* begin;
    const char* end;
    bool Empty() const noexcept { return begin == end; }
};

bool IsBlankOrCtrlZ(char c) noexcept { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

Span Trimmed(Span span) noexcept {
    while (!span.Empty() && IsBlankOrCtrlZ(*span.begin)) ++span.begin;
    while (!span.Empty() && IsBlankOrCtrlZ(span.end[-1])) --span.end;
    return span;
}

// A name or a value: trimmed, then up to a NUL byte.
Span Field(const char* begin, const char* end) noexcept {
    Span field = Trimmed({begin, end});
    field.end = std::find(field.begin, field.end, '\0');
    return field;
}

bool NameEquals(Span name, const char* wanted) noexcept {
    for (; !name.Empty(); ++name.begin, ++wanted) {
        if (*wanted == '\0' || ascii::ToLower(*name.begin) != ascii::ToLower(*wanted)) return false;
    }
    return *wanted == '\0';
}

Span Unquoted(Span value) noexcept {
    const char first = value.Empty() ? '\0' : *value.begin;
    if (value.end - value.begin >= 2 && (first == '"' || first == '\'') && value.end[-1] == first) {
        return {value.begin + 1, value.end - 1};
    }
    return value;
}

}  // namespace

bool FindProfileValue(const char* begin, const char* end, const char* section, const char* key,
                      ProfileValue& value) noexcept {
    bool inSection = section[0] == '\0';
    for (const char* next = begin; next < end;) {
        const char* lineEnd = std::find_if(next, end, IsLineEnd);
        const Span line = Trimmed({next, lineEnd});
        next = lineEnd == end ? end : lineEnd + 1;  // the empty line inside CR LF is harmless

        if (!line.Empty() && *line.begin == '[') {
            const char* afterClose = line.end;  // just past the last "]"
            while (afterClose > line.begin && afterClose[-1] != ']') --afterClose;
            if (afterClose == line.begin) continue;
            if (inSection) return false;  // the end of the first section of that name
            inSection = NameEquals(Field(line.begin + 1, afterClose - 1), section);
            continue;
        }
        if (!inSection) continue;
        const char* equals = std::find(line.begin, line.end, '=');
        if (!NameEquals(Field(line.begin, equals), key)) continue;
        if (equals == line.end) return false;
        const Span found = Unquoted(Field(equals + 1, line.end));
        value = {found.begin, static_cast<uint32_t>(found.end - found.begin)};
        return true;
    }
    return false;
}

}  // namespace platform
