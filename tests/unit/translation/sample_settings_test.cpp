// The sample settings file that ships with the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "table_overrides.h"
#include "translation/oem_table.h"
#include "translation/profile_file.h"

namespace {

const char* const kSample = TALVERN_SAMPLE_SETTINGS;

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOfSection(const char* name) {
    ProfileFile file;
    EXPECT_TRUE(file.Load(kSample));
    Entries entries;
    for (int32_t i = 0; i < file.sectionCount; ++i) {
        ProfileSection& section = *file.GetSection(i);
        if (std::strcmp(section.name, name) != 0) continue;
        char key[80];
        char value[80];
        while (section.NextEntry(key, sizeof key, value, sizeof value, 0)) entries.emplace_back(key, value);
    }
    return entries;
}

TEST(SampleSettings, EveryLineEndsWithCarriageReturnAndLineFeed) {
    std::ifstream in(kSample, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            EXPECT_EQ(bytes[i + 1], '\n') << "at byte " << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at byte " << i;
        }
    }
}

TEST(SampleSettings, ShowsEveryKeyWithItsDefault) {
    EXPECT_EQ(EntriesOfSection("DefaultValues"), (Entries{{"Volume", "9"},
                                                          {"Speed", "5"},
                                                          {"Pitch", "8"},
                                                          {"Punctuation", "0"},
                                                          {"UpperCasePitchIncrement", "50"},
                                                          {"VoiceName", "John"},
                                                          {"Language", "English"}}));
    EXPECT_EQ(EntriesOfSection("General"), (Entries{{"VolumeIncrease", "1"},
                                                    {"PitchIncrease", "1"},
                                                    {"SpeedIncrease", "1"},
                                                    {"MinWordsInClause", "10"},
                                                    {"MaxWordsInClause", "50"},
                                                    {"MaxIndexDiff", "10"},
                                                    {"WordsCapacity", "100"},
                                                    {"WordsForceSpeak", "80"},
                                                    {"WordsAverageLength", "20"},
                                                    {"UseInternalVoices", "1"}}));
}

TEST(SampleSettings, GermanSendsPlainQuotes) {
    OemTable table;
    ASSERT_TRUE(table.LoadCharacterSection(kSample, "AnsiToOem German"));
    // Low quotes and the left single quote, which the base mapping turns into
    // commas and a grave accent, and the grave accent itself.
    EXPECT_EQ(Overrides(table), (std::map<int, int>{{130, '\''}, {132, '"'}, {145, '\''}, {'`', '\''}}));
}

}  // namespace
