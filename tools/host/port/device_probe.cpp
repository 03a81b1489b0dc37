#include "port/device_probe.h"

#include "driver/driver_library.h"
#include "port/port_problem.h"

namespace host {

namespace {

constexpr const char* kResultNames[] = {"synthesizer", "silent", "busy", "not-permitted", "not-serial",
                                        "missing", "failed"};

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

std::vector<std::string> UsualLineSettings() { return {"9600,n,8,1", "19200,n,8,1", "4800,n,8,1", "2400,n,8,1"}; }

DeviceReport ProbeDevice(const DriverLibrary& driver, const std::string& device,
                         const std::vector<std::string>& settings) {
    DeviceReport report{device, ProbeResult::Silent, {}, {}, {}};
    for (const std::string& line : settings) {
        const std::string port = device + ":" + line;
        const PortName name = ResolvePortName(port);
        if (!name.problem.empty()) return {device, ProbeResult::Failed, {}, {}, name.problem};
        const int32_t result = driver.Open(name.description);
        if (result == kPortNotOpened) {
            const PortProblem problem = DiagnosePort(name);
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
        if (result == 0 && !languages.empty()) return {device, ProbeResult::Synthesizer, port, languages, {}};
        if (result == 0) report = {device, ProbeResult::Silent, {}, {}, {}};
    }
    return report;
}

}  // namespace host
