// check-settings on one small file per finding, read as the driver reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exit_codes.h"
#include "host_path.h"
#include "settings_check.h"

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
    };
    for (const CheckCase& row : cases) {
        const std::vector<Finding> findings = CheckSettingsFile(Fixture(row.file), kRanges);
        // Ends the whole test at the first file with a wrong count, because findings[0] is read
        // below and would not exist in an empty list. The message guards against the same case.
        ASSERT_EQ(findings.size(), 1u) << row.file << (findings.empty() ? "" : ": " + findings[0].message);
        EXPECT_EQ(findings[0].line, row.line) << row.file;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the rest of the message may change freely.
        EXPECT_EQ(findings[0].message.rfind(row.message, 0), 0u) << row.file << ": " << findings[0].message;
    }
}

// The sample settings are held to the same rule as the fixture, so an edit to them that brings any
// finding fails here.
TEST(CheckSettings, AFileThatReadsAsWrittenHasNoFindings) {
    EXPECT_TRUE(CheckSettingsFile(Fixture("clean.TVS"), kRanges).empty());
    EXPECT_TRUE(CheckSettingsFile(HostPath(TALVERN_SAMPLE_SETTINGS), kRanges).empty());
}

TEST(CheckSettings, AFileThatCannotBeReadIsAFailure) {
    try {
        CheckSettingsFile(Fixture("no-such-file.TVS"), kRanges);
        // Reached only when the call returns normally; without it, a missing file that went
        // unreported would pass the test.
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code, ExitCode::File);
    }
}

}  // namespace
}  // namespace cli
