#include "spelling.h"

#include <gtest/gtest.h>

#include "message_description.h"

namespace speechd {
namespace {

SsmlPart Text(const std::string& text) { return {SsmlPart::Kind::Text, text}; }
SsmlPart Mark(const std::string& name) { return {SsmlPart::Kind::Mark, name}; }

struct SpellCase {
    std::vector<SsmlPart> parts;
    std::string language;
    CapitalStyle capitals;
    const char* items;
};

class Spelling : public ::testing::TestWithParam<SpellCase> {};

TEST_P(Spelling, SaysEachCharacterAsAClauseAndKeepsTheMarks) {
    const SpellCase& c = GetParam();
    EXPECT_EQ(testing::Described(Spelled(c.parts, host::CharacterNamesFor(c.language), c.capitals)), c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spelling,
    ::testing::Values(
        SpellCase{{Text("ab 1")}, "en", CapitalStyle::None, "'a' / 'b' / 'space' / 'one' /"},
        SpellCase{{Text("?@_")}, "en-GB", CapitalStyle::None, "'question mark' / 'at' / 'underline' /"},
        // Names in the language spoken, English for one without a table.
        SpellCase{{Text("3.")}, "de", CapitalStyle::None, "'drei' / 'Punkt' /"},
        SpellCase{{Text(",")}, "fr", CapitalStyle::None, "'comma' /"},
        // A mark stays where it was, after the character before it.
        SpellCase{{Text("ab"), Mark("m"), Text("c")}, "en", CapitalStyle::None, "'a' / 'b' / #m 'c' /"},
        // Capitals by their word or by pitch; small letters as they are.
        SpellCase{{Text("Ab")}, "en", CapitalStyle::Spell, "'capital A' / 'b' /"},
        SpellCase{{Text("\xC3\x84\xC3\xA4")}, "de", CapitalStyle::Spell, "'gro\xC3\x9F \xC3\x84' / '\xC3\xA4' /"},
        SpellCase{{Text("Ab")}, "en", CapitalStyle::Icon, "^ 'A' / v 'b' /"},
        SpellCase{{Text("A")}, "en", CapitalStyle::None, "'A' /"},
        // One line's end, however written; a character the device cannot be
        // sent is left out.
        SpellCase{{Text("a\r\nb\xE2\x98\xBA")}, "en", CapitalStyle::None, "'a' / 'new line' / 'b' /"},
        SpellCase{{}, "en", CapitalStyle::None, ""}));

struct CharacterCase {
    std::string text;
    CapitalStyle capitals;
    const char* items;
};

class CharacterMessages : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterMessages, SpellOneCharacterAndSayANameAsItIs) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(testing::Described(CharacterMessage(c.text, host::CharacterNamesFor("en"), c.capitals)), c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterMessages,
                         ::testing::Values(CharacterCase{"A", CapitalStyle::Icon, "^ 'A' / v"},
                                           CharacterCase{"A", CapitalStyle::Spell, "'capital A' /"},
                                           CharacterCase{",", CapitalStyle::None, "'comma' /"},
                                           // The server's own name for a character.
                                           CharacterCase{" comma,", CapitalStyle::Spell, "' comma,'"},
                                           CharacterCase{"", CapitalStyle::None, "''"}));

}  // namespace
}  // namespace speechd
