#include "commands/probe_report.h"

#include <vector>

namespace cli {

namespace {

// Fields one a line; no field holds a line end.
std::string WithoutLineEnds(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::string EncodeReport(const host::DeviceReport& report) {
    std::string text = "device\n" + WithoutLineEnds(report.device) + "\n" + host::ResultName(report.result) + "\n" +
                       WithoutLineEnds(report.port) + "\n" + WithoutLineEnds(report.message) + "\n";
    for (const std::string& language : report.languages) text += WithoutLineEnds(language) + "\n";
    return text;
}

std::optional<host::DeviceReport> DecodeReport(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
        // A Windows child's standard output is in text mode.
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    }
    if (lines.size() < 5 || lines[0] != "device") return std::nullopt;
    host::DeviceReport report{lines[1], host::ProbeResult::Failed, lines[3], {}, lines[4]};
    bool known = false;
    for (int i = 0; i <= static_cast<int>(host::ProbeResult::Failed); ++i) {
        if (lines[2] == host::ResultName(static_cast<host::ProbeResult>(i))) {
            report.result = static_cast<host::ProbeResult>(i);
            known = true;
        }
    }
    if (!known) return std::nullopt;
    report.languages.assign(lines.begin() + 5, lines.end());
    return report;
}

}  // namespace cli
