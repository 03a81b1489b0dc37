#include "detect_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "child_process.h"
#include "configured_port.h"
#include "device_probe.h"
#include "driver_library.h"
#include "exit_codes.h"
#include "line_speed.h"
#include "port_name.h"
#include "program_paths.h"
#include "serial_devices.h"

namespace cli {

namespace {

// The speeds a synthesizer is usually set to, most likely first.
const char* const kUsualSettings[] = {"9600,n,8,1", "19200,n,8,1", "4800,n,8,1", "2400,n,8,1"};

struct Candidate {
    std::string name;    // as given or listed
    std::string device;  // what it leads to: each device is tried once
};

struct Plan {
    std::vector<Candidate> devices;
    std::vector<std::string> settings;
};

template <typename T>
bool Holds(const std::vector<T>& items, const std::string& value, std::string T::*field) {
    for (const T& item : items) {
        if (item.*field == value) return true;
    }
    return false;
}

Plan MakePlan(const DetectOptions& options) {
    Plan plan;
    const std::string configured = ConfiguredPort(options.config);
    const host::PortName configuredName = host::ResolvePortName(configured);
    if (!configured.empty() && configuredName.hasSettings && !configuredName.settings.empty()) {
        plan.settings.push_back(configuredName.settings);
    }
    for (const char* settings : kUsualSettings) {
        if (plan.settings.empty() || plan.settings[0] != settings) plan.settings.emplace_back(settings);
    }
    std::vector<Candidate> candidates;
    if (!options.devices.empty()) {
        for (const std::string& device : options.devices) {
            candidates.push_back({device, host::ResolvePortName(device).device});
        }
    } else {
        if (!configured.empty() && !configuredName.missing) {
            candidates.push_back({configuredName.given, configuredName.device});
        }
        for (const host::SerialDevice& device : host::ListSerialDevices()) candidates.push_back({device.name, device.device});
    }
    for (const Candidate& candidate : candidates) {
        if (!Holds(plan.devices, candidate.device, &Candidate::device)) plan.devices.push_back(candidate);
    }
    return plan;
}

std::string Json(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

void PrintJson(const std::vector<DeviceReport>& reports) {
    std::cout << "{\"devices\": [";
    for (size_t i = 0; i < reports.size(); ++i) {
        const DeviceReport& report = reports[i];
        std::cout << (i ? ", " : "") << "{\"device\": " << Json(report.device)
                  << ", \"result\": " << Json(ResultName(report.result));
        if (report.result == ProbeResult::Synthesizer) {
            std::cout << ", \"port\": " << Json(report.port) << ", \"languages\": [";
            for (size_t j = 0; j < report.languages.size(); ++j) std::cout << (j ? ", " : "") << Json(report.languages[j]);
            std::cout << "]";
        } else if (!report.message.empty()) {
            std::cout << ", \"message\": " << Json(report.message);
        }
        std::cout << "}";
    }
    std::cout << "]}\n";
}

std::string Joined(const std::vector<std::string>& items, const std::string& last) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    }
    return text;
}

std::string Finding(const DeviceReport& report) {
    switch (report.result) {
        case ProbeResult::Synthesizer:
            return "the synthesizer: --port " + report.port + " (" + Joined(report.languages, ", ") + ")";
        case ProbeResult::Silent: return "silent: nothing answered at any of these speeds";
        case ProbeResult::Busy: return "busy, " + report.message;
        case ProbeResult::NotPermitted: return "not permitted, " + report.message;
        default: return report.message;
    }
}

void PrintText(const Plan& plan, const std::vector<DeviceReport>& reports) {
    if (reports.empty()) {
        std::cout << "There is no serial device here. Is the synthesizer's adapter plugged in?\n";
        return;
    }
    std::vector<std::string> speeds;
    for (const std::string& settings : plan.settings) {
        const std::string speed = std::to_string(host::LineSpeedOf("COM1:" + settings));
        if (std::find(speeds.begin(), speeds.end(), speed) == speeds.end()) speeds.push_back(speed);
    }
    std::cout << "Looked for the synthesizer on " << reports.size() << " serial device" << (reports.size() == 1 ? "" : "s")
              << " at " << Joined(speeds, " and ") << " bits per second:\n";
    size_t width = 0;
    for (const DeviceReport& report : reports) width = std::max(width, report.device.size());
    const DeviceReport* found = nullptr;
    for (const DeviceReport& report : reports) {
        std::cout << "  " << report.device << std::string(width - report.device.size() + 2, ' ') << Finding(report)
                  << '\n';
        if (!found && report.result == ProbeResult::Synthesizer) found = &report;
    }
    if (found) {
        std::cout << "Try it: talvern --port " << found->port << " say \"Hello.\"\n";
    } else {
        std::cout << "No synthesizer answered. Check that it is switched on and plugged in, and see what each line "
                     "above says.\n";
    }
}

}  // namespace

int RunDetect(const ConnectionOptions& connection, const DetectOptions& options) {
    const std::string library = AbsolutePath(connection.library.empty() ? DefaultLibraryPath() : connection.library);
    {
        host::DriverLibrary driver;
        if (!driver.Load(library)) throw Failure{ExitCode::Library, "cannot use the driver library: " + driver.error()};
    }
    const Plan plan = MakePlan(options);
    // All at once: a silent device takes Open's two language queries at
    // every speed, and the driver holds one port a process.
    std::vector<std::unique_ptr<host::ChildProcess>> children;
    for (const Candidate& candidate : plan.devices) {
        std::vector<std::string> arguments = {"--library", library, "probe-device", candidate.name};
        arguments.insert(arguments.end(), plan.settings.begin(), plan.settings.end());
        children.push_back(std::make_unique<host::ChildProcess>());
        if (!children.back()->Start(host::ChildProcess::ThisProgram(), arguments)) {
            throw Failure{ExitCode::Unexpected, "cannot start a child of talvern"};
        }
    }
    std::vector<DeviceReport> reports;
    bool found = false;
    for (size_t i = 0; i < children.size(); ++i) {
        std::optional<DeviceReport> report = DecodeReport(children[i]->Output());
        if (!report) report = DeviceReport{plan.devices[i].name, ProbeResult::Failed, {}, {}, "its probe gave no report"};
        found = found || report->result == ProbeResult::Synthesizer;
        reports.push_back(*report);
    }
    if (options.json) {
        PrintJson(reports);
    } else {
        PrintText(plan, reports);
    }
    return static_cast<int>(found ? ExitCode::Success : ExitCode::NoDevice);
}

int RunProbe(const ConnectionOptions& connection, const std::string& device, const std::vector<std::string>& settings) {
    const std::string library = AbsolutePath(connection.library.empty() ? DefaultLibraryPath() : connection.library);
    std::cout << EncodeReport(ProbeDevice(library, device, settings)) << std::flush;
    return static_cast<int>(ExitCode::Success);
}

}  // namespace cli
