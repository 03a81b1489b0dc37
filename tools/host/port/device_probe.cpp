#include "port/device_probe.h"

#include <iterator>

#include "driver/driver_library.h"
#include "port/line_settings.h"
#include "port/port_opening.h"

namespace host {

namespace {

// By ProbeResult, whose last value is Failed.
constexpr const char* kResultNames[] = {"synthesizer", "silent", "busy", "not-permitted", "not-serial",
                                        "missing", "failed"};
static_assert(std::size(kResultNames) == static_cast<size_t>(ProbeResult::Failed) + 1,
              "a name for each probe result");

ProbeResult ResultOf(PortFault fault) {
    switch (fault) {
        case PortFault::Missing: return ProbeResult::Missing;
        case PortFault::NotPermitted: return ProbeResult::NotPermitted;
        case PortFault::Busy: return ProbeResult::Busy;
        case PortFault::NotSerial: return ProbeResult::NotSerial;
        default: return ProbeResult::Failed;
    }
}

}  // namespace

const char* ResultName(ProbeResult result) { return kResultNames[static_cast<int>(result)]; }

std::vector<std::string> UsualLineSettings() {
    return {kDefaultLineSettings, "19200,n,8,1", "4800,n,8,1", "2400,n,8,1"};
}

DeviceReport ProbeDevice(const DriverLibrary& driver, const std::string& device,
                         const std::vector<std::string>& settings) {
    DeviceReport report{device, ProbeResult::Silent, {}, {}, {}};
    for (const std::string& line : settings) {
        const std::string port = device + ":" + line;
        const auto opened =
            OpenPort(port, [&driver](const std::string& description) { return driver.Open(description); });
        if (!opened) {
            const PortProblem& problem = opened.problem();
            // The device's own trouble ends the search; settings of ours
            // that one device refuses do not.
            if (problem.fault == PortFault::Settings || problem.fault == PortFault::Unknown) {
                report = {device, ProbeResult::Failed, {}, {}, problem.message};
                continue;
            }
            return {device, ResultOf(problem.fault), {}, {}, problem.message};
        }
        std::vector<std::string> languages = driver.Languages();
        driver.Close();
        if (!languages.empty()) return {device, ProbeResult::Synthesizer, port, languages, {}};
        report = {device, ProbeResult::Silent, {}, {}, {}};
    }
    return report;
}

}  // namespace host
