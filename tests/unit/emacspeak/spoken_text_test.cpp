#include "spoken_text.h"

#include <gtest/gtest.h>

namespace emacspeak {
namespace {

using host::speech::Item;

// Items as one line: text as it is, the others in brackets.
std::string Shown(const std::vector<Item>& items) {
    std::string shown;
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Kind::Text: shown += item.text; break;
            case Item::Kind::CapitalPitch: shown += item.value ? "[cap]" : "[/cap]"; break;
            case Item::Kind::CharacterMode: shown += item.value ? "[char]" : "[/char]"; break;
            default: shown += "[" + std::to_string(static_cast<int>(item.kind)) + "]"; break;
        }
    }
    return shown;
}

struct TextCase {
    std::string text;
    TextStyle style;
    std::string language;
    std::string said;
};

constexpr TextStyle kNone{Punctuation::None, false, false};
constexpr TextStyle kSome{Punctuation::Some, false, false};
constexpr TextStyle kAll{Punctuation::All, false, false};
constexpr TextStyle kCaps{Punctuation::None, true, true};

class Speaking : public ::testing::TestWithParam<TextCase> {};

TEST_P(Speaking, NamesMarksAsTheModeAsksAndMarksCapitalsAsSet) {
    const TextCase& c = GetParam();
    std::vector<Item> items;
    AppendSpokenText(c.text, c.style, host::CharacterNamesFor(c.language), items);
    EXPECT_EQ(Shown(items), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Speaking,
    ::testing::Values(
        TextCase{"Hello, world. $5 & 50% #1", kNone, "en", "Hello, world. $5 & 50% #1"},
        TextCase{"Hello, world. $5 & 50% #1", kSome, "en",
                 "Hello, world.  dollar 5  ampersand  50 percent   number sign 1"},
        TextCase{"Hello, world. a.b", kAll, "en", "Hello comma,  world dot.  a dot b"},
        TextCase{"x = (y);", kAll, "de", "x  gleich   Klammer auf y Klammer zu  Semikolon; "},
        TextCase{" left[*]brace", kNone, "en", " left brace"},
        TextCase{"camelCase HTMLParser x2Go", TextStyle{Punctuation::None, false, true}, "en",
                 "camel Case HTML Parser x2Go"},
        TextCase{"read the HTML file, I said", kCaps, "en", "read the [cap]HTML[/cap] file, I said"},
        TextCase{"\xC3\x84RGER Stra\xC3\x9F" "e", kCaps, "de", "[cap]\xC3\x84RGER[/cap] Stra\xC3\x9F" "e"},
        TextCase{"parseHTMLFile", kCaps, "en", "parse [cap]HTML[/cap] File"},
        TextCase{"", kAll, "en", ""}));

TEST(Letters, SpellsALetterNamesOtherCharactersAndRaisesACapitalOnlyWhenAsked) {
    const host::CharacterNames& english = host::CharacterNamesFor("en");
    struct Case {
        std::string text;
        bool capitalPitch;
        std::string said;
    };
    for (const Case& c : {Case{"h", true, "[char]h"}, Case{"H", true, "[char][cap]H"}, Case{"H", false, "[char]H"},
                          Case{"\xC3\x89", true, "[char][cap]\xC3\x89"}, Case{"$", true, "dollar"},
                          Case{"1", true, "one"}, Case{" ", true, "space"},
                          Case{"\xE2\x98\xBA", true, "[char]\xE2\x98\xBA"}, Case{"ab", true, "ab"}}) {
        EXPECT_EQ(Shown(LetterItems(c.text, c.capitalPitch, english)), c.said) << c.text;
    }
}

}  // namespace
}  // namespace emacspeak
