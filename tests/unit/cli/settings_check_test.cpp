// check-settings on one small file per finding, read as the driver reads it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "host_path.h"
#include "commands/settings_check.h"

namespace cli {
namespace {

using cli_test::HostPath;

// The driver's ranges once it has opened a port.
const CommandRanges kRanges{1, 9, 0, 15, 0, 15};

std::string Fixture(const std::string& name) { return HostPath(std::string(TALVERN_CLI_SETTINGS_DIR) + "/" + name); }

struct CheckCase {
    const char* file;
    size_t line;
    std::string message;  // how the finding begins
};

TEST(CheckSettings, EachSurpriseIsReportedOnItsLine) {
    const CheckCase cases[] = {
        {"unknown-section.TVS", 3, "unknown section [Defaults]"},
        {"unknown-key.TVS", 3, "unknown key WordCapacity in [General]: the driver never reads it"},
        {"not-a-number.TVS", 3, "Speed=fast: not a number; the driver reads 0"},
        {"outside-range.TVS", 3, "Volume=20 is outside 0 to 15: commands built from it carry 15"},
        {"long-text.TVS", 2, "VoiceName is 130 characters long: the driver keeps only the first 127"},
        {"line-feed-only.TVS", 3, "lines 3-4 end in a line feed alone"},
        {"repeated-section.TVS", 4, "[general] repeats the section of line 1: only the first counts"},
        {"zero-byte-entry.TVS", 3, "this entry of [AnsiToOem German] changes nothing"},
        {"command-byte.TVS", 3,
         "this entry of [AnsiToOem German] maps \\24 to Z, which the driver's own commands use too: it breaks "
         "StopSpeech's stop character (CAN, \\24)"},
        {"control-character.TVS", 3, "unknown section [Def\\x1B]"},
    };
    for (const CheckCase& row : cases) {
        const std::vector<Finding> findings = CheckSettingsFile(Fixture(row.file), kRanges);
        ASSERT_EQ(findings.size(), 1u) << row.file << (findings.empty() ? "" : ": " + findings[0].message);
        EXPECT_EQ(findings[0].line, row.line) << row.file;
        EXPECT_EQ(findings[0].message.rfind(row.message, 0), 0u) << row.file << ": " << findings[0].message;
    }
}

// Each entry that maps a byte of the driver's own commands to another byte,
// with the commands it breaks.
TEST(CheckSettings, EntriesThatBreakTheDriversCommandsAreNamed) {
    const struct {
        size_t line;
        std::string broken;
    } expected[] = {
        {7, "the index command \" @I+ \" that Speak puts in place of each mark"},
        {8, "the index command \" @I+ \" that Speak puts in place of each mark"},
        {9, "the index command \" @I+ \" that Speak puts in place of each mark, the speed commands, the pitch "
            "commands, the volume commands, the voice commands, the language commands"},
        {10, "the speed commands, the pitch commands, the volume commands, the voice commands, the language commands"},
        {11, "the speed commands"},
        {12, "the pitch commands, the volume commands"},
        {13, "the pitch commands, the volume commands"},
        {14, "the voice commands"},
        {15, "the language commands"},
        {16, "the index command \" @I+ \" that Speak puts in place of each mark, the speed commands, the pitch "
             "commands, the volume commands, the voice commands, the language commands"},
        {17, "the language commands, the flush command (\\13)"},
    };
    const std::vector<Finding> findings = CheckSettingsFile(Fixture("command-bytes.TVS"), kRanges);
    ASSERT_EQ(findings.size(), std::size(expected));
    for (size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].line, expected[i].line) << findings[i].message;
        const std::string ending = "it breaks " + expected[i].broken;
        EXPECT_TRUE(findings[i].message.size() >= ending.size() &&
                    findings[i].message.compare(findings[i].message.size() - ending.size(), ending.size(), ending) == 0)
            << "line " << findings[i].line << ": " << findings[i].message;
    }
}

TEST(CheckSettings, AFileThatReadsAsWrittenHasNoFindings) {
    EXPECT_TRUE(CheckSettingsFile(Fixture("clean.TVS"), kRanges).empty());
    EXPECT_TRUE(CheckSettingsFile(HostPath(TALVERN_SAMPLE_SETTINGS), kRanges).empty());
}

TEST(CheckSettings, OnlyARegularFileIsRead) {
    std::vector<std::string> paths = {Fixture("no-such-file.TVS"), HostPath(TALVERN_CLI_SETTINGS_DIR)};
#ifndef _WIN32
    paths.push_back("/dev/zero");  // would never end
#endif
    for (const std::string& path : paths) {
        try {
            CheckSettingsFile(path, kRanges);
            ADD_FAILURE() << path << ": no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code, ExitCode::File) << path;
            EXPECT_NE(failure.message.find(path), std::string::npos) << failure.message;
        }
    }
}

// Sections are told apart by name without a search through the earlier
// ones: 200,000 of them take well under a second (a search through the
// earlier ones took 82 s).
TEST(CheckSettings, ManySectionsAreReadInLinearTime) {
    std::string text = "[DefaultValues]\r\nVolume=5\r\n";
    for (int i = 0; i < 200000; ++i) text += "[AnsiToOem L" + std::to_string(i) + "]\r\n\\233=e\r\n";
    text += "[ansitooem l7]\r\n";
    const std::string path = testing::TempDir() + "many-sections.TVS";
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Finding> findings = CheckSettingsFile(path, kRanges);
    const auto took = std::chrono::steady_clock::now() - start;
    std::remove(path.c_str());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].line, 400003u);
    EXPECT_EQ(findings[0].message.rfind("[ansitooem l7] repeats the section of line 17", 0), 0u) << findings[0].message;
    EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
}  // namespace cli
