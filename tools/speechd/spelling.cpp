#include "spelling.h"

#include <optional>
#include <string>

#include "text/ascii_case.h"
#include "text/device_text.h"
#include "text/text_encoding.h"

namespace speechd {

namespace {

Chunk SpelledCharacter(char32_t c, const host::CharacterNames& names, CapitalStyle capitals) {
    std::string said(names.NameOf(c));
    if (said.empty()) host::AppendUtf8(said, c);
    Chunk chunk;
    chunk.ownClause = true;
    if (host::IsCapitalLetter(c)) {
        if (capitals == CapitalStyle::Spell) said = std::string(names.capital) + " " + said;
        chunk.capital = capitals == CapitalStyle::Icon;
    }
    chunk.text = host::ToDeviceText(said);
    return chunk;
}

}  // namespace

std::vector<Chunk> SpellIntoChunks(const std::vector<SsmlPart>& parts, const host::CharacterNames& names,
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

std::vector<Chunk> CharacterChunks(std::string_view text, const host::CharacterNames& names, CapitalStyle capitals,
                                   size_t maxBytes) {
    const std::vector<SsmlPart> parts = {{SsmlPart::Kind::Text, std::string(text)}};
    std::string_view rest = text;
    if (!rest.empty() && host::TakeUtf8(rest) && rest.empty()) return SpellIntoChunks(parts, names, capitals);
    return SplitIntoChunks(parts, maxBytes);
}

}  // namespace speechd
