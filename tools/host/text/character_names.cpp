/*
 * Gives the spoken names of single characters in English and German, and sorts characters into
 * marks, capitals and small letters. CharacterNamesFor picks a language's table by its tag; NameOf
 * and IsNamedMark then look characters up in that table. The two letter tests use fixed code
 * ranges and need no table. All the data is constant, so the calls share no changing state and may
 * come in any order.
 */
#include "text/character_names.h"

#include <iterator>

#include "text/ascii_case.h"

namespace host {

namespace {

// The lookup takes the first entry that matches, so a second one for the same character would
// never be reached. Both tables list the same characters; one added to only one of them would make
// IsNamedMark differ between languages.
constexpr CharacterName kEnglish[] = {
    {U' ', "space"},
    {U'\t', "tab"},
    {U'\n', "new line"},
    {U'0', "zero"},
    {U'1', "one"},
    {U'2', "two"},
    {U'3', "three"},
    {U'4', "four"},
    {U'5', "five"},
    {U'6', "six"},
    {U'7', "seven"},
    {U'8', "eight"},
    {U'9', "nine"},
    {U'!', "exclamation mark"},
    {U'"', "quote"},
    {U'#', "number sign"},
    {U'$', "dollar"},
    {U'%', "percent"},
    {U'&', "ampersand"},
    {U'\'', "apostrophe"},
    {U'(', "left paren"},
    {U')', "right paren"},
    {U'*', "star"},
    {U'+', "plus"},
    {U',', "comma"},
    {U'-', "dash"},
    {U'.', "dot"},
    {U'/', "slash"},
    {U':', "colon"},
    {U';', "semicolon"},
    {U'<', "less than"},
    {U'=', "equals"},
    {U'>', "greater than"},
    {U'?', "question mark"},
    {U'@', "at"},
    {U'[', "left bracket"},
    {U'\\', "backslash"},
    {U']', "right bracket"},
    {U'^', "caret"},
    {U'_', "underline"},
    {U'`', "grave"},
    {U'{', "left brace"},
    {U'|', "bar"},
    {U'}', "right brace"},
    {U'~', "tilde"},
    {U'\u00A0', "no-break space"},
    {U'\u00A7', "section"},
    {U'\u00A3', "pound"},
    {U'\u00B0', "degree"},
    {U'\u20AC', "euro"},
};

constexpr CharacterName kGerman[] = {
    {U' ', "Leerzeichen"},
    {U'\t', "Tabulator"},
    {U'\n', "neue Zeile"},
    {U'0', "null"},
    {U'1', "eins"},
    {U'2', "zwei"},
    {U'3', "drei"},
    {U'4', "vier"},
    {U'5', "f\u00FCnf"},
    {U'6', "sechs"},
    {U'7', "sieben"},
    {U'8', "acht"},
    {U'9', "neun"},
    {U'!', "Ausrufezeichen"},
    {U'"', "Anf\u00FChrungszeichen"},
    {U'#', "Raute"},
    {U'$', "Dollar"},
    {U'%', "Prozent"},
    {U'&', "und-Zeichen"},
    {U'\'', "Apostroph"},
    {U'(', "Klammer auf"},
    {U')', "Klammer zu"},
    {U'*', "Stern"},
    {U'+', "plus"},
    {U',', "Komma"},
    {U'-', "Bindestrich"},
    {U'.', "Punkt"},
    {U'/', "Schr\u00E4gstrich"},
    {U':', "Doppelpunkt"},
    {U';', "Semikolon"},
    {U'<', "kleiner"},
    {U'=', "gleich"},
    {U'>', "gr\u00F6\u00DFer"},
    {U'?', "Fragezeichen"},
    {U'@', "at"},
    {U'[', "eckige Klammer auf"},
    {U'\\', "Backslash"},
    {U']', "eckige Klammer zu"},
    {U'^', "Zirkumflex"},
    {U'_', "Unterstrich"},
    {U'`', "Gravis"},
    {U'{', "geschweifte Klammer auf"},
    {U'|', "senkrechter Strich"},
    {U'}', "geschweifte Klammer zu"},
    {U'~', "Tilde"},
    {U'\u00A0', "gesch\u00FCtztes Leerzeichen"},
    {U'\u00A7', "Paragraf"},
    {U'\u00A3', "Pfund"},
    {U'\u00B0', "Grad"},
    {U'\u20AC', "Euro"},
};

// English must stay first: CharacterNamesFor falls back to entry 0.
constexpr CharacterNames kTables[] = {
    {"en", "capital", kEnglish, std::size(kEnglish)},
    {"de", "gro\u00DF", kGerman, std::size(kGerman)},
};

}  // namespace

// A linear search; an empty view means the table has no name for `c`.
std::string_view CharacterNames::NameOf(char32_t c) const {
    for (size_t i = 0; i < count; ++i) {
        if (names[i].character == c) return names[i].name;
    }
    return {};
}

// Digits and spaces have names in the tables but are not marks: '5' gives false though it is named
// "five", while '%' gives true. A letter gives false because no table names it.
bool IsNamedMark(const CharacterNames& names, char32_t c) {
    const bool digit = c >= U'0' && c <= U'9';
    const bool space = c == U' ' || c == U'\t' || c == U'\n' || c == U'\u00A0';
    return !digit && !space && !names.NameOf(c).empty();
}

// The accented capitals run from U+00C0 to U+00DE with the multiplication sign, U+00D7, in their
// midst, so it is taken out. The four single codes lie outside that run.
bool IsCapitalLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') || c == U'\u0152' ||
           c == U'\u0160' || c == U'\u0178' || c == U'\u017D';
}

// Not a mirror of IsCapitalLetter: U+00DF and U+0192 count as small, yet no capital of theirs is
// accepted there. U+00F7, the division sign, is left out of the run.
bool IsSmallLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'\u00DF' && c <= U'\u00FF' && c != U'\u00F7') || c == U'\u0153' ||
           c == U'\u0161' || c == U'\u017E' || c == U'\u0192';
}

// Only the part before the first '-' or '_' counts: "de-AT" and "DE_at" both give German. Without
// a separator the whole tag is compared, so "deu" matches nothing and gets English, as does an
// empty tag. The reference is to static data and stays valid.
const CharacterNames& CharacterNamesFor(std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find_first_of("-_"));
    for (const CharacterNames& table : kTables) {
        if (EqualsIgnoringCase(table.primaryTag, primary)) return table;
    }
    return kTables[0];
}

}  // namespace host
