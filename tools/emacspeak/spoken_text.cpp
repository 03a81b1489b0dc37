/*
 * Turns UTF-8 text into the items the speech engine is given. The text is decoded to characters
 * first, then walked in runs of letters and single other characters, while a shaper gathers the
 * output until a pitch change forces it out as an item. A single letter or sign goes a separate
 * way, without the shaper.
 */
#include "spoken_text.h"

#include <string>

#include "text/text_encoding.h"

namespace emacspeak {

using host::speech::Item;

namespace {

bool IsLetter(char32_t c) { return host::IsCapitalLetter(c) || host::IsSmallLetter(c); }

bool IsClauseEnd(char32_t c) { return c == U',' || c == U'.' || c == U';' || c == U':' || c == U'!' || c == U'?'; }

std::u32string Decoded(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    // Ending relies on TakeUtf8 shortening `text` at each call; where it gives no character,
    // nothing is added.
    while (!text.empty()) {
        if (const std::optional<char32_t> c = host::TakeUtf8(text)) characters.push_back(*c);
    }
    return characters;
}

class Shaper {
public:
    Shaper(const TextStyle& style, const host::CharacterNames& names, std::vector<Item>& items)
        : style_(style), names_(names), items_(items) {}
    // Text still gathered goes out only here, so the items are complete once the shaper is gone,
    // not before; the vector must outlive it.
    ~Shaper() { Flush(); }

    void Character(char32_t c) { host::AppendUtf8(text_, c); }

    // With every mark named, the dot in `3.5` gives its name alone, while a dot that ends the text
    // gives its name and then the dot itself.
    void Mark(char32_t mark, bool clauseEnds) {
        const bool named = style_.punctuation == Punctuation::All ||
                           (style_.punctuation == Punctuation::Some && IsNamedInSome(mark));
        if (!named || !host::IsNamedMark(names_, mark)) return Character(mark);
        text_ += ' ';
        text_ += names_.NameOf(mark);
        // The device still pauses where prose does.
        if (clauseEnds && IsClauseEnd(mark)) host::AppendUtf8(text_, mark);
        text_ += ' ';
    }

    // A run of letters: its words apart when split caps is on, a word in
    // capitals raised.
    void Letters(const char32_t* begin, const char32_t* end) {
        const char32_t* word = begin;
        // A capital starts a word after a small letter, or as the last of several capitals before
        // a small one: `camelCase` gives `camel Case`, `XMLParser` gives `XML Parser`. The loop
        // runs to `end` itself so that the last word is given out.
        for (const char32_t* at = begin + 1; at <= end; ++at) {
            const bool split = at < end && style_.splitCaps && host::IsCapitalLetter(*at) &&
                               (host::IsSmallLetter(at[-1]) ||
                                (host::IsCapitalLetter(at[-1]) && at + 1 < end && host::IsSmallLetter(at[1])));
            if (at < end && !split) continue;
            Word(word, at);
            if (at < end) text_ += ' ';
            word = at;
        }
    }

private:
    void Word(const char32_t* begin, const char32_t* end) {
        // At least two letters, so that the word `I` is not raised.
        bool capitals = style_.capitalWordPitch && end - begin >= 2;
        for (const char32_t* at = begin; capitals && at < end; ++at) capitals = host::IsCapitalLetter(*at);
        if (capitals) {
            // What came before must leave as its own item first, or it would be raised with the
            // word.
            Flush();
            items_.push_back(Item::CapitalPitch(true));
        }
        for (const char32_t* at = begin; at < end; ++at) Character(*at);
        if (capitals) {
            Flush();
            items_.push_back(Item::CapitalPitch(false));
        }
    }

    void Flush() {
        if (!text_.empty()) items_.push_back(Item::Text(std::move(text_)));
        text_.clear();
    }

    const TextStyle& style_;
    const host::CharacterNames& names_;
    std::vector<Item>& items_;
    std::string text_;
};

}  // namespace

bool IsNamedInSome(char32_t mark) {
    static constexpr std::u32string_view kSome = U"#$%&*+/<=>@\\^_`|~\u00A3\u00A7\u00B0\u20AC";
    return kSome.find(mark) != std::u32string_view::npos;
}

void AppendSpokenText(std::string_view text, const TextStyle& style, const host::CharacterNames& names,
                      std::vector<Item>& items) {
    const std::u32string characters = Decoded(text);
    Shaper shaper(style, names, items);
    const char32_t* const end = characters.data() + characters.size();
    for (const char32_t* at = characters.data(); at < end;) {
        // "[*]" joins the two halves of a compound ("left[*]brace").
        if (end - at >= 3 && at[0] == U'[' && at[1] == U'*' && at[2] == U']') {
            shaper.Character(U' ');
            at += 3;
        } else if (IsLetter(*at)) {
            const char32_t* word = at;
            while (at < end && IsLetter(*at)) ++at;
            shaper.Letters(word, at);
        } else {
            const bool clauseEnds = at + 1 == end || at[1] == U' ';
            shaper.Mark(*at, clauseEnds);
            ++at;
        }
    }
}

std::vector<Item> LetterItems(std::string_view text, bool capitalPitch, const host::CharacterNames& names) {
    const std::u32string characters = Decoded(text);
    // Empty text and anything longer than one character go out as they are, with no marks named.
    if (characters.size() != 1) return {Item::Text(std::string(text))};
    const char32_t c = characters.front();
    // A letter is spelled even if it has a name; a sign without one is spelled in character mode
    // too.
    if (!IsLetter(c) && !names.NameOf(c).empty()) return {Item::Text(std::string(names.NameOf(c)))};
    std::vector<Item> items = {Item::CharacterMode(true)};
    if (capitalPitch && host::IsCapitalLetter(c)) items.push_back(Item::CapitalPitch(true));
    items.push_back(Item::Text(std::string(text)));
    return items;
}

}  // namespace emacspeak
