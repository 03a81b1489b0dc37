#include "spelling.h"

#include <optional>
#include <string>

#include "text/ascii_case.h"
#include "text/device_text.h"
#include "text/text_encoding.h"

namespace speechd {

namespace {

// The capitals of the letters that Windows-1252 has, the only ones the
// device can be sent.
bool IsCapitalLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') || c == U'\u0152' ||
           c == U'\u0160' || c == U'\u0178' || c == U'\u017D';
}

Chunk SpelledCharacter(char32_t c, const CharacterNames& names, CapitalStyle capitals) {
    std::string said(names.NameOf(c));
    if (said.empty()) host::AppendUtf8(said, c);
    Chunk chunk;
    chunk.ownClause = true;
    if (IsCapitalLetter(c)) {
        if (capitals == CapitalStyle::Spell) said = std::string(names.capital) + " " + said;
        chunk.capital = capitals == CapitalStyle::Icon;
    }
    chunk.text = host::ToDeviceText(said);
    return chunk;
}

}  // namespace

std::vector<Chunk> SpellIntoChunks(const std::vector<SsmlPart>& parts, const CharacterNames& names,
                                   CapitalStyle capitals) {
    std::vector<Chunk> chunks;
    for (const SsmlPart& part : parts) {
        if (part.kind == SsmlPart::Kind::Mark) {
            if (chunks.empty() || !chunks.back().mark.empty()) {
                chunks.push_back({"", part.value});
            } else {
                chunks.back().mark = part.value;
            }
            continue;
        }
        std::string_view text = part.value;
        while (!text.empty()) {
            const std::optional<char32_t> c = host::TakeUtf8(text);
            // A line's end is one character however the text writes it.
            if (!c || *c == U'\r') continue;
            Chunk chunk = SpelledCharacter(*c, names, capitals);
            if (!host::TrimAsciiSpace(chunk.text).empty()) chunks.push_back(std::move(chunk));
        }
    }
    if (chunks.empty()) chunks.push_back({"", ""});
    return chunks;
}

std::vector<Chunk> CharacterChunks(std::string_view text, const CharacterNames& names, CapitalStyle capitals,
                                   size_t maxBytes) {
    const std::vector<SsmlPart> parts = {{SsmlPart::Kind::Text, std::string(text)}};
    std::string_view rest = text;
    if (!rest.empty() && host::TakeUtf8(rest) && rest.empty()) return SpellIntoChunks(parts, names, capitals);
    return SplitIntoChunks(parts, maxBytes);
}

}  // namespace speechd
