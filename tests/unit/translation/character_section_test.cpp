#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scratch_folder.h"
#include "table_overrides.h"
#include "translation/oem_table.h"

namespace {

// A table carrying another language's entries, as before a switch.
OemTable TableWithEarlierOverrides() {
    OemTable table;
    for (int i = 0; i < 256; ++i) table.SetEntry(static_cast<uint8_t>(i), 7);
    return table;
}

struct SectionCase {
    const char* what;
    std::string file;
    bool found;
    std::map<int, int> overrides;
};

TEST(CharacterSection, AppliesTheFirstSectionOfTheName) {
    const SectionCase cases[] = {
        {"escapes and literals", "[AnsiToOem French]\r\n; e acute, e grave\r\n\\233=e\r\n\\232=\\101\r\n", true,
         {{233, 'e'}, {232, 'e'}}},
        {"case folded", "[ansitooem french]\r\nx=y\r\n", true, {{'x', 'y'}}},
        {"white space inside the brackets", "[ AnsiToOem French ]\r\nx=y\r\n", true, {{'x', 'y'}}},
        {"two spaces", "[AnsiToOem  French]\r\nx=y\r\n", false, {}},
        {"whole name only", "[AnsiToOem French Canadian]\r\nx=y\r\n", false, {}},
        {"other sections only", "[AnsiToOem German]\r\nx=y\r\n[DefaultValues]\r\nSpeed=5\r\n", false, {}},
        {"no sections", "x=y\r\n", false, {}},
        {"first of two", "[AnsiToOem French]\r\nx=1\r\n[AnsiToOem French]\r\nx=2\r\ny=3\r\n", true, {{'x', '1'}}},
        {"first bytes only", "[AnsiToOem French]\r\nabc=xyz\r\n", true, {{'a', 'x'}}},
        {"empty value sets 0", "[AnsiToOem French]\r\nabc=xyz\r\na=\r\n", true, {{'a', 0}}},
        {"value decoding to nothing sets 0", "[AnsiToOem French]\r\nx=\\256\r\n", true, {{'x', 0}}},
        {"last entry wins", "[AnsiToOem French]\r\nx=1\r\nx=2\r\n", true, {{'x', '2'}}},
        {"escaped semicolon", "[AnsiToOem French]\r\n\\59=\\44\r\n", true, {{';', ','}}},
        {"equals sign as input", "[AnsiToOem French]\r\n==x\r\n", true, {{'=', 'x'}}},
        {"keys decoding to nothing set only entry 0", "[AnsiToOem French]\r\n\\0=x\r\n\\=y\r\n", true, {{0, 'y'}}},
        {"section without entries", "[AnsiToOem French]\r\n; nothing yet\r\n", true, {}},
    };
    ScratchFolder folder;
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        OemTable table = TableWithEarlierOverrides();
        EXPECT_EQ(table.LoadCharacterSection(folder.Write("talvern.TVS", c.file).c_str(), "AnsiToOem French"),
                  c.found);
        EXPECT_EQ(Overrides(table), c.overrides);
    }
}

TEST(CharacterSection, MissingOrEmptyFileGivesTheBaseMapping) {
    ScratchFolder folder;
    for (const std::string& path : {folder.PathOf("missing.TVS"), folder.Write("empty.TVS", "")}) {
        SCOPED_TRACE(path);
        OemTable table = TableWithEarlierOverrides();
        EXPECT_FALSE(table.LoadCharacterSection(path.c_str(), "AnsiToOem French"));
        EXPECT_TRUE(Overrides(table).empty());
    }
}

TEST(CharacterSection, LoadingTwiceGivesTheSameTableAsOnce) {
    ScratchFolder folder;
    const std::string path = folder.Write("talvern.TVS", "[AnsiToOem French]\r\na=b\r\nb=c\r\n\\233=a\r\n");
    OemTable once;
    OemTable twice;
    ASSERT_TRUE(once.LoadCharacterSection(path.c_str(), "AnsiToOem French"));
    ASSERT_TRUE(twice.LoadCharacterSection(path.c_str(), "AnsiToOem French"));
    ASSERT_TRUE(twice.LoadCharacterSection(path.c_str(), "AnsiToOem French"));
    EXPECT_EQ(Overrides(twice), Overrides(once));
    EXPECT_EQ(Overrides(once), (std::map<int, int>{{'a', 'b'}, {'b', 'c'}, {233, 'a'}}));
}

}  // namespace
