// Feeds arbitrary bytes to check-settings as a settings file. Every finding
// must name a line of the file, in line order, with a message of one line.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "fuzz_check.h"
#include "commands/settings_check.h"

namespace {

using fuzz::Check;

// The ranges the driver sets when it opens a port.
const cli::CommandRanges kRanges{1, 9, 0, 15, 0, 15};

// Lines as an editor counts them: ended by CR LF, LF or CR.
size_t LineCount(const uint8_t* data, size_t size) {
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        if (data[i] == '\r' || data[i] == '\n') ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch(data, size);
    std::vector<cli::Finding> findings;
    try {
        findings = cli::CheckSettingsFile(path, kRanges);
    } catch (const cli::Failure&) {
        Check(false, "a file that exists is read");
    }
    unlink(path.c_str());
    const size_t lines = LineCount(data, size);
    for (const cli::Finding& finding : findings) {
        Check(finding.line >= 1 && finding.line <= lines, "a finding on a line of the file");
        Check(finding.message.find_first_of("\r\n") == std::string::npos, "a finding of one line");
    }
    Check(std::is_sorted(findings.begin(), findings.end(),
                         [](const cli::Finding& a, const cli::Finding& b) { return a.line < b.line; }),
          "findings in line order");
    return 0;
}
