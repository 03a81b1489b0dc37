#include "ssml.h"

#include <cstdlib>
#include <optional>

#include "text/ascii_case.h"
#include "text/text_encoding.h"
#include "text_util.h"

namespace speechd {

namespace {

constexpr std::string_view kSpaces = " \t\r\n";

// "&#x0010FFFF;": the '&', a name of up to ten characters (a numeric one
// has at most eight digits) and the ';'.
constexpr size_t kLongestEscape = 12;

std::optional<char32_t> NamedEscape(std::string_view name) {
    if (name == "lt") return U'<';
    if (name == "gt") return U'>';
    if (name == "amp") return U'&';
    if (name == "quot") return U'"';
    if (name == "apos") return U'\'';
    return std::nullopt;
}

std::optional<char32_t> NumericReference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    const std::string text(digits);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, base);
    if (end != text.c_str() + text.size() || text.front() == '-' || text.front() == '+') return std::nullopt;
    if (value == 0 || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
}

// The end of a tag: the first '>' outside a quoted attribute value.
size_t TagEnd(std::string_view ssml, size_t start) {
    char quote = 0;
    for (size_t i = start; i < ssml.size(); ++i) {
        const char c = ssml[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The value of attribute `wanted` in a tag's inside (after its name).
std::optional<std::string> Attribute(std::string_view inside, std::string_view wanted) {
    while (true) {
        const size_t nameStart = inside.find_first_not_of(" \t\r\n/");
        if (nameStart == std::string_view::npos) return std::nullopt;
        inside.remove_prefix(nameStart);
        const size_t nameEnd = std::min(inside.find_first_of(" \t\r\n=/"), inside.size());
        const std::string_view name = inside.substr(0, nameEnd);
        inside.remove_prefix(nameEnd);
        inside = inside.substr(std::min(inside.find_first_not_of(kSpaces), inside.size()));
        std::string_view value;
        if (!inside.empty() && inside.front() == '=') {
            inside.remove_prefix(1);
            inside = inside.substr(std::min(inside.find_first_not_of(kSpaces), inside.size()));
            if (!inside.empty() && (inside.front() == '"' || inside.front() == '\'')) {
                const size_t close = inside.find(inside.front(), 1);
                if (close == std::string_view::npos) return std::nullopt;
                value = inside.substr(1, close - 1);
                inside.remove_prefix(close + 1);
            } else {
                const size_t end = std::min(inside.find_first_of(" \t\r\n/"), inside.size());
                value = inside.substr(0, end);
                inside.remove_prefix(end);
            }
        }
        if (name == wanted) return DecodeXmlEscapes(value);
        if (name.empty()) return std::nullopt;
    }
}

// Elements that separate what stands around them, as a space would.
bool SeparatesText(std::string_view element) {
    return element == "p" || element == "s" || element == "break" || element == "paragraph" ||
           element == "sentence";
}

// A mark is reported on one protocol line.
bool IsReportable(const std::string& name) { return !name.empty() && name.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string DecodeXmlEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    while (!text.empty()) {
        const size_t amp = text.find('&');
        decoded += text.substr(0, amp);
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp);
        // No escape is longer than this, so the search for its ';' ends
        // there: a search to the end for each '&' would be quadratic.
        const size_t semicolon = text.substr(0, kLongestEscape).find(';');
        std::optional<char32_t> character;
        if (semicolon != std::string_view::npos) {
            const std::string_view name = text.substr(1, semicolon - 1);
            character = StartsWith(name, "#") ? NumericReference(name.substr(1)) : NamedEscape(name);
        }
        if (character) {
            host::AppendUtf8(decoded, *character);
            text.remove_prefix(semicolon + 1);
        } else {
            decoded += '&';
            text.remove_prefix(1);
        }
    }
    return decoded;
}

std::vector<SsmlPart> ParseSsml(std::string_view ssml) {
    std::vector<SsmlPart> parts;
    std::string text;
    auto flushText = [&] {
        if (!text.empty()) parts.push_back({SsmlPart::Kind::Text, DecodeXmlEscapes(text)});
        text.clear();
    };
    size_t position = 0;
    while (position < ssml.size()) {
        const size_t open = ssml.find('<', position);
        text += ssml.substr(position, open - position);
        if (open == std::string_view::npos) break;
        if (ssml.compare(open, 4, "<!--") == 0) {
            const size_t close = ssml.find("-->", open + 4);
            position = close == std::string_view::npos ? ssml.size() : close + 3;
            continue;
        }
        const size_t close = TagEnd(ssml, open + 1);
        if (close == std::string_view::npos) break;  // a tag cut off at the end says nothing
        std::string_view inside = ssml.substr(open + 1, close - open - 1);
        const bool closing = StartsWith(inside, "/");
        if (closing) inside.remove_prefix(1);
        const size_t nameEnd = std::min(inside.find_first_of(" \t\r\n/"), inside.size());
        const std::string element = host::LowercaseAscii(inside.substr(0, nameEnd));
        if (element == "mark" && !closing) {
            if (std::optional<std::string> name = Attribute(inside.substr(nameEnd), "name"); name && IsReportable(*name)) {
                flushText();
                parts.push_back({SsmlPart::Kind::Mark, *name});
            }
        } else if (SeparatesText(element)) {
            text += ' ';
        }
        position = close + 1;
    }
    flushText();
    return parts;
}

}  // namespace speechd
