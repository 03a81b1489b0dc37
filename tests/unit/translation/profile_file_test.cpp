#include "translation/profile_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_folder.h"

using namespace std::string_literals;

namespace {

constexpr uint32_t kBothFlags = ProfileSection::DecodeKey | ProfileSection::DecodeValue;

struct Entry {
    std::string key;
    std::string value;
    bool operator==(const Entry& other) const { return key == other.key && value == other.value; }
};
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << testing::PrintToString(entry.key) << "=" << testing::PrintToString(entry.value);
}

struct Section {
    std::string name;
    std::vector<Entry> entries;
    bool operator==(const Section& other) const { return name == other.name && entries == other.entries; }
};
std::ostream& operator<<(std::ostream& out, const Section& section) {
    return out << "[" << testing::PrintToString(section.name) << "] " << testing::PrintToString(section.entries);
}

std::vector<Entry> EntriesOf(ProfileSection& section, uint32_t flags = kBothFlags) {
    std::vector<Entry> entries;
    char key[80];
    char value[80];
    section.Rewind();
    while (section.NextEntry(key, sizeof key, value, sizeof value, flags)) entries.push_back({key, value});
    return entries;
}

std::vector<Section> SectionsOf(const ProfileFile& file, uint32_t flags = kBothFlags) {
    std::vector<Section> sections;
    for (int32_t i = 0; i < file.sectionCount; ++i) {
        ProfileSection& section = *file.GetSection(i);
        sections.push_back({section.name, EntriesOf(section, flags)});
    }
    return sections;
}

// Names terminated inside the buffer, bodies in file order and inside the text.
void ExpectPositionsInBuffer(const ProfileFile& file) {
    const char* const begin = file.Buffer();
    const char* const end = begin + file.byteCount;
    const char* previousEnd = begin;
    for (int32_t i = 0; i < file.sectionCount; ++i) {
        const ProfileSection& section = *file.GetSection(i);
        EXPECT_LE(previousEnd, section.name);
        EXPECT_LT(section.name + std::strlen(section.name), section.bodyStart);
        EXPECT_LE(section.bodyStart, section.bodyEnd);
        EXPECT_LE(section.bodyEnd, end);
        previousEnd = section.bodyEnd;
    }
}

class ProfileFileTest : public testing::Test {
protected:
    // A fresh reader for each file: a reader loads once.
    ProfileFile Loaded(const std::string& bytes) {
        ProfileFile file;
        EXPECT_TRUE(file.Load(folder.Write("test.TVS", bytes).c_str()));
        EXPECT_EQ(file.byteCount, bytes.size());
        ExpectPositionsInBuffer(file);
        return file;
    }

    ScratchFolder folder;
};

struct EntryCase {
    std::string line;
    uint32_t flags;
    std::vector<Entry> entries;  // empty: the line is no entry
};

TEST_F(ProfileFileTest, SplitsEntryLines) {
    const std::string k100(100, 'k');
    const std::string v100(100, 'v');
    const EntryCase cases[] = {
        {" x = y ", kBothFlags, {{"x", "y"}}},
        {"k\t=\tv", kBothFlags, {{"k", "v"}}},
        {"k=a b", kBothFlags, {{"k", "a b"}}},
        {"k=v \t\v\f", kBothFlags, {{"k", "v"}}},
        {"k\v=\fv", kBothFlags, {{"k", "v"}}},
        {"==x", kBothFlags, {{"=", "x"}}},
        {"==", kBothFlags, {{"=", ""}}},
        {"=x", kBothFlags, {}},
        {"=", kBothFlags, {}},
        {"a=b=c", kBothFlags, {{"a", "b=c"}}},
        {"k = = v", kBothFlags, {{"k", "= v"}}},
        {"k2=", kBothFlags, {{"k2", ""}}},
        {"a=;b", kBothFlags, {{"a", ";b"}}},
        {";k=v", kBothFlags, {}},
        {" \t;k=v", kBothFlags, {}},
        {"noeq", kBothFlags, {}},
        {" \t ", kBothFlags, {}},
        {"", kBothFlags, {}},
        {" =x", kBothFlags, {}},
        {"x[y]=1", kBothFlags, {{"x[y]", "1"}}},
        {"[=x", kBothFlags, {{"[", "x"}}},
        // Only blanks are skipped at the start of a line.
        {"\vk=v", kBothFlags, {{"\vk", "v"}}},
        {"\v=v", kBothFlags, {}},
        {k100 + "=" + v100, kBothFlags, {{k100.substr(0, 79), v100.substr(0, 79)}}},
        {"k=\\65", kBothFlags, {{"k", "A"}}},
        {"\\65=v", kBothFlags, {{"A", "v"}}},
        {"k=\\65abc", kBothFlags, {{"k", "A"}}},
        {"k=\\6 5", kBothFlags, {{"k", "\x06"}}},
        {"k=\\300", kBothFlags, {{"k", ","}}},
        {"k=\\99999999999999999999", kBothFlags, {{"k", "\xff"}}},
        {"k=\\0", kBothFlags, {{"k", ""}}},
        {"k=\\256", kBothFlags, {{"k", ""}}},
        {"k=\\abc", kBothFlags, {{"k", ""}}},
        {"k=\\", kBothFlags, {{"k", ""}}},
        {"\\0=x", kBothFlags, {{"", "x"}}},
        {"\\65=\\66", 0, {{"\\65", "\\66"}}},
        {"\\65=\\66", ProfileSection::DecodeKey, {{"A", "\\66"}}},
        {"\\65=\\66", ProfileSection::DecodeValue, {{"\\65", "B"}}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        ProfileFile file = Loaded("[S]\r\n" + c.line + "\r\n");
        ASSERT_EQ(file.sectionCount, 1);
        EXPECT_EQ(EntriesOf(*file.GetSection(0), c.flags), c.entries);
    }
}

struct HeaderCase {
    std::string line;
    std::vector<std::string> names;  // empty: the line is no header
};

TEST_F(ProfileFileTest, FindsHeaders) {
    const HeaderCase cases[] = {
        {"  [ B sec ]  trailing", {"B sec"}},
        {"[A] = x", {"A"}},
        {"[A]x]", {"A]x"}},
        {"[[A]]", {"[A]"}},
        {"[]", {""}},
        {"[ \t\v\f ]", {""}},
        {"\t[A]", {"A"}},
        {"[\tA\v]", {"A"}},
        {"[AnsiToOem Czech (codepage 852)]", {"AnsiToOem Czech (codepage 852)"}},
        {"[A", {}},
        {"A]", {}},
        {"x[A]", {}},
        {";[A]", {}},
        {"[=x", {}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        ProfileFile file = Loaded(c.line + "\r\nk=v\r\n");
        std::vector<Section> expected;
        for (const std::string& name : c.names) expected.push_back({name, {{"k", "v"}}});
        EXPECT_EQ(SectionsOf(file), expected);
    }
}

struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<Section> sections;
};

TEST_F(ProfileFileTest, IndexesWholeFiles) {
    const FileCase cases[] = {
        {"zero byte ends the text", "[A]\r\nk=v\0w=z\r\n[B]\r\nx=y\r\n"s, {{"A", {{"k", "v"}}}}},
        {"carriage returns alone", "[A]\rk=v\r\r[B]\rx=y\r", {{"A", {{"k", "v"}}}, {"B", {{"x", "y"}}}}},
        {"carriage returns and line feeds", "[A]\r\nk=v\r\n\r\n[B]\r\nx=y\r\n",
         {{"A", {{"k", "v"}}}, {"B", {{"x", "y"}}}}},
        {"line feeds alone: one line", "[A]\nk=v\n[B]\nx=y\n", {{"A]\nk=v\n[B", {}}}},
        {"line feeds alone, not starting with [", "k=v\n[B]\n", {}},
        {"line feeds alone, no ]", "[B\nk=v\n", {}},
        {"one bare line feed", "[A]\r\nk=v\n[B]\r\nx=y\r\n", {{"A", {{"k", "v\n[B]"}, {"x", "y"}}}}},
        {"text before the first header", "k=v\r\n[A]\r\nx=y\r\n", {{"A", {{"x", "y"}}}}},
        {"same name twice", "[ A ]\r\nk=1\r\n[A]\r\nk=2\r\n", {{"A", {{"k", "1"}}}, {"A", {{"k", "2"}}}}},
        {"header on the last line", "[A]\r\nk=v\r\n[B]", {{"A", {{"k", "v"}}}, {"B", {}}}},
        {"headers in a row, last line without line end", "[A]\r\n[B]\r\nk=v", {{"A", {}}, {"B", {{"k", "v"}}}}},
        // To the indexing, " \n[B=x]" is a header; to A, a line running into it.
        {"header after other white space", "[A]\r\nk=v\r\n \n[B=x]\r\ny=z\r\n",
         {{"A", {{"k", "v"}}}, {"B=x", {{"y", "z"}}}}},
        {"empty lines and comments", "[A]\r\n\r\n \t\r\n; c=d\r\nk=v\r\n", {{"A", {{"k", "v"}}}}},
        {"[ but no header", "k=v\r\nx=[y]\r\n", {}},
        {"no [ at all", "k=v\r\n", {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SectionsOf(Loaded(c.bytes)), c.sections);
    }
}

TEST_F(ProfileFileTest, EmptyBodiesStartWhereTheyEnd) {
    ProfileFile file = Loaded("[A]\r\n[B]");
    ASSERT_EQ(file.sectionCount, 2);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(file.GetSection(i)->bodyStart, file.GetSection(i)->bodyEnd);
    EXPECT_EQ(file.GetSection(1)->bodyEnd, file.Buffer() + file.byteCount);
}

TEST_F(ProfileFileTest, MissingOrEmptyFileFailsToLoad) {
    ProfileFile missing;
    EXPECT_FALSE(missing.Load(folder.PathOf("missing.TVS").c_str()));
    EXPECT_EQ(missing.Buffer(), nullptr);
    EXPECT_EQ(missing.sectionCount, 0);

    ProfileFile empty;
    EXPECT_FALSE(empty.Load(folder.Write("empty.TVS", "").c_str()));
    EXPECT_EQ(empty.sectionCount, 0);
}

// One slot per "[" is more than an allocation can hold on a 32-bit system
// from 134,217,728 of them: the load fails as out of memory does.
TEST_F(ProfileFileTest, MoreHeadersThanSlotsCanHoldFailToLoad) {
    if (sizeof(size_t) != 4) GTEST_SKIP() << "a 32-bit build's limit";
    const size_t brackets = PTRDIFF_MAX / sizeof(ProfileSection) + 1;
    ProfileFile file;
    EXPECT_FALSE(file.Load(folder.Write("brackets.TVS", std::string(brackets, '[')).c_str()));
    EXPECT_EQ(file.sectionCount, 0);
}

TEST_F(ProfileFileTest, GetSectionOutsideTheIndexGivesNone) {
    EXPECT_EQ(ProfileFile().GetSection(0), nullptr);
    ProfileFile file = Loaded("[A]\r\n[B]\r\n");
    ASSERT_EQ(file.sectionCount, 2);
    EXPECT_NE(file.GetSection(0), nullptr);
    EXPECT_NE(file.GetSection(1), nullptr);
    EXPECT_EQ(file.GetSection(-1), nullptr);
    EXPECT_EQ(file.GetSection(file.sectionCount), nullptr);
}

TEST_F(ProfileFileTest, ReadsOnceUntilRewoundAndLeavesBuffersAtTheEnd) {
    ProfileFile file = Loaded("[A]\r\nk=v\r\n; last\r\n");
    ProfileSection& section = *file.GetSection(0);
    char key[80] = "before";
    char value[80] = "before";
    EXPECT_TRUE(section.NextEntry(key, sizeof key, value, sizeof value, kBothFlags));
    std::strcpy(key, "kept");
    std::strcpy(value, "kept");
    EXPECT_FALSE(section.NextEntry(key, sizeof key, value, sizeof value, kBothFlags));
    EXPECT_FALSE(section.NextEntry(key, sizeof key, value, sizeof value, kBothFlags));
    EXPECT_STREQ(key, "kept");
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(EntriesOf(section), (std::vector<Entry>{{"k", "v"}}));
}

TEST_F(ProfileFileTest, CutsToTheCallersBufferSizes) {
    ProfileFile file = Loaded("[A]\r\nabc=xyz\r\n");
    char key[3];
    char value[1];
    ASSERT_TRUE(file.GetSection(0)->NextEntry(key, sizeof key, value, sizeof value, kBothFlags));
    EXPECT_STREQ(key, "ab");
    EXPECT_STREQ(value, "");
}

TEST_F(ProfileFileTest, LoadingAgainDropsTheEarlierFile) {
    ProfileFile file;
    ASSERT_TRUE(file.Load(folder.Write("first.TVS", "[A]\r\n[B]\r\n").c_str()));
    EXPECT_FALSE(file.Load(folder.PathOf("missing.TVS").c_str()));
    EXPECT_EQ(file.sectionCount, 0);
    ASSERT_TRUE(file.Load(folder.Write("second.TVS", "[C]\r\nk=v\r\n").c_str()));
    EXPECT_EQ(SectionsOf(file), (std::vector<Section>{{"C", {{"k", "v"}}}}));
}

}  // namespace
