// The names of the characters that are not letters, and the word for a
// capital letter, in the languages the hosts have names for: what spelling
// says, and what a host says for a punctuation mark that is to be heard.
// The device says a letter by itself as its name; a digit, a space or a
// punctuation mark it would read as a number, a pause or nothing.
#pragma once

#include <string_view>

namespace host {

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

// Whether `c` is a punctuation mark or symbol the table names: neither a
// letter, a digit nor white space.
bool IsNamedMark(const CharacterNames& names, char32_t c);

// The capitals of the letters that Windows-1252 has, the only ones the
// device can be sent.
bool IsCapitalLetter(char32_t c);
// Their small letters, and those without a capital (sharp s).
bool IsSmallLetter(char32_t c);

// The table of the language with tag `tag` ("de", "de-AT", "en-GB", ...),
// else English.
const CharacterNames& CharacterNamesFor(std::string_view tag);

}  // namespace host
