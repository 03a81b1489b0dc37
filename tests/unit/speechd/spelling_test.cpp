#include "spelling.h"

#include <gtest/gtest.h>

namespace speechd {
namespace {

SsmlPart Text(const std::string& text) { return {SsmlPart::Kind::Text, text}; }
SsmlPart Mark(const std::string& name) { return {SsmlPart::Kind::Mark, name}; }

// A spelled character as a piece, with the mark that follows it.
Chunk Said(const std::string& text, const std::string& mark = "") {
    Chunk chunk{text, mark};
    chunk.ownClause = true;
    return chunk;
}

Chunk Raised(const std::string& text) {
    Chunk chunk = Said(text);
    chunk.capital = true;
    return chunk;
}

struct SpellCase {
    std::vector<SsmlPart> parts;
    std::string language;
    CapitalStyle capitals;
    std::vector<Chunk> chunks;
};

class Spelling : public ::testing::TestWithParam<SpellCase> {};

TEST_P(Spelling, GivesEachCharacterAPieceAndKeepsTheMarks) {
    const SpellCase& c = GetParam();
    EXPECT_EQ(SpellIntoChunks(c.parts, host::CharacterNamesFor(c.language), c.capitals), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spelling,
    ::testing::Values(
        SpellCase{{Text("ab 1")}, "en", CapitalStyle::None, {Said("a"), Said("b"), Said("space"), Said("one")}},
        SpellCase{{Text("?@_")}, "en-GB", CapitalStyle::None,
                  {Said("question mark"), Said("at"), Said("underline")}},
        // Names in the language spoken, English for one without a table.
        SpellCase{{Text("3.")}, "de", CapitalStyle::None, {Said("drei"), Said("Punkt")}},
        SpellCase{{Text(",")}, "fr", CapitalStyle::None, {Said("comma")}},
        // A mark stays after the character before it; one with no character
        // before it, or after another mark, gets a piece of its own.
        SpellCase{{Text("ab"), Mark("m"), Text("c")}, "en", CapitalStyle::None,
                  {Said("a"), Said("b", "m"), Said("c")}},
        SpellCase{{Mark("s"), Text("x"), Mark("m1"), Mark("m2")}, "en", CapitalStyle::None,
                  {{"", "s"}, Said("x", "m1"), {"", "m2"}}},
        // Capitals by their word or by pitch; small letters as they are.
        SpellCase{{Text("Ab")}, "en", CapitalStyle::Spell, {Said("capital A"), Said("b")}},
        SpellCase{{Text("\xC3\x84\xC3\xA4")}, "de", CapitalStyle::Spell, {Said("gro\xDF \xC4"), Said("\xE4")}},
        SpellCase{{Text("Ab")}, "en", CapitalStyle::Icon, {Raised("A"), Said("b")}},
        SpellCase{{Text("A")}, "en", CapitalStyle::None, {Said("A")}},
        // One line's end, however written; a character the device cannot be
        // sent is left out.
        SpellCase{{Text("a\r\nb\xE2\x98\xBA")}, "en", CapitalStyle::None, {Said("a"), Said("new line"), Said("b")}},
        SpellCase{{}, "en", CapitalStyle::None, {{"", ""}}}));

struct CharacterCase {
    std::string text;
    CapitalStyle capitals;
    std::vector<Chunk> chunks;
};

class CharacterMessage : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterMessage, SpellsOneCharacterAndSaysANameAsItIs) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(CharacterChunks(c.text, host::CharacterNamesFor("en"), c.capitals, 80), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterMessage,
                         ::testing::Values(CharacterCase{"A", CapitalStyle::Icon, {Raised("A")}},
                                           CharacterCase{"A", CapitalStyle::Spell, {Said("capital A")}},
                                           CharacterCase{",", CapitalStyle::None, {Said("comma")}},
                                           // The server's own name for a character.
                                           CharacterCase{" comma,", CapitalStyle::Spell, {{" comma,", ""}}},
                                           CharacterCase{"", CapitalStyle::None, {{"", ""}}}));

}  // namespace
}  // namespace speechd
