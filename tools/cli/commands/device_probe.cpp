#include "commands/device_probe.h"

#include "driver_library.h"
#include "port_problem.h"

namespace cli {

namespace {


constexpr const char* kResultNames[] = {"synthesizer", "silent", "busy", "not-permitted", "not-serial",
                                        "missing", "failed"};

ProbeResult ResultOf(host::PortFault fault) {
    switch (fault) {
        case host::PortFault::Missing: return ProbeResult::Missing;
        case host::PortFault::NotPermitted: return ProbeResult::NotPermitted;
        case host::PortFault::Busy: return ProbeResult::Busy;
        case host::PortFault::NotSerial: return ProbeResult::NotSerial;
        default: return ProbeResult::Failed;
    }
}

// Fields one a line; no field holds a line end.
std::string WithoutLineEnds(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

const char* ResultName(ProbeResult result) { return kResultNames[static_cast<int>(result)]; }

DeviceReport ProbeDevice(const std::string& libraryPath, const std::string& device,
                         const std::vector<std::string>& settings) {
    DeviceReport report{device, ProbeResult::Silent, {}, {}, {}};
    host::DriverLibrary driver;
    if (!driver.Load(libraryPath)) return {device, ProbeResult::Failed, {}, {}, driver.error()};
    for (const std::string& line : settings) {
        const std::string port = device + ":" + line;
        const host::PortName name = host::ResolvePortName(port);
        if (!name.problem.empty()) return {device, ProbeResult::Failed, {}, {}, name.problem};
        const int32_t result = driver.Open(name.description);
        if (result == host::kPortNotOpened) {
            const host::PortProblem problem = host::DiagnosePort(name);
            // The device's own trouble ends the search; settings of ours
            // that one device refuses do not.
            if (problem.fault == host::PortFault::Settings || problem.fault == host::PortFault::Unknown) {
                report = {device, ProbeResult::Failed, {}, {}, problem.message};
                continue;
            }
            return {device, ResultOf(problem.fault), {}, {}, problem.message};
        }
        std::vector<std::string> languages = driver.Languages();
        driver.Close();
        if (result == 0 && !languages.empty()) return {device, ProbeResult::Synthesizer, port, languages, {}};
        if (result == 0) report = {device, ProbeResult::Silent, {}, {}, {}};
    }
    return report;
}

std::string EncodeReport(const DeviceReport& report) {
    std::string text = "device\n" + WithoutLineEnds(report.device) + "\n" + ResultName(report.result) + "\n" +
                       WithoutLineEnds(report.port) + "\n" + WithoutLineEnds(report.message) + "\n";
    for (const std::string& language : report.languages) text += WithoutLineEnds(language) + "\n";
    return text;
}

std::optional<DeviceReport> DecodeReport(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
        // A Windows child's standard output is in text mode.
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    }
    if (lines.size() < 5 || lines[0] != "device") return std::nullopt;
    DeviceReport report{lines[1], ProbeResult::Failed, lines[3], {}, lines[4]};
    bool known = false;
    for (int i = 0; i <= static_cast<int>(ProbeResult::Failed); ++i) {
        if (lines[2] == kResultNames[i]) {
            report.result = static_cast<ProbeResult>(i);
            known = true;
        }
    }
    if (!known) return std::nullopt;
    report.languages.assign(lines.begin() + 5, lines.end());
    return report;
}

}  // namespace cli
