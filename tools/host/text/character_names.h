// What spelling says for the characters that are not letters, and for a
// capital letter, in the languages the module has names for. The device
// says a letter by itself as its name; a digit, a space or a punctuation
// mark it would read as a number, a pause or nothing.
#pragma once

#include <string_view>

namespace speechd {

struct CharacterName {
    char32_t character;
    std::string_view name;  // UTF-8
};

struct CharacterNames {
    std::string_view primaryTag;  // "en", "de"
    std::string_view capital;     // said before a capital letter
    const CharacterName* names;
    size_t count;

    // The name of `c`, or empty for a character that is said as it is.
    std::string_view NameOf(char32_t c) const;
};

// The table of the language with tag `tag` ("de", "de-AT", "en-GB", ...),
// else English.
const CharacterNames& CharacterNamesFor(std::string_view tag);

}  // namespace speechd
