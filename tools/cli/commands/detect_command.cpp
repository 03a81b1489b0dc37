#include "commands/detect_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "process/child_process.h"
#include "conf/configured_port.h"
#include "commands/probe_report.h"
#include "port/device_probe.h"
#include "driver/driver_library.h"
#include "exit_codes.h"
#include "port/line_speed.h"
#include "port/port_name.h"
#include "system/program_paths.h"
#include "port/serial_devices.h"

namespace cli {

namespace {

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
    const std::string configured = host::ConfiguredPort(options.config);
    const host::PortName configuredName = host::ResolvePortName(configured);
    if (!configured.empty() && configuredName.hasSettings && !configuredName.settings.empty()) {
        plan.settings.push_back(configuredName.settings);
    }
    for (const std::string& settings : host::UsualLineSettings()) {
        if (plan.settings.empty() || plan.settings[0] != settings) plan.settings.push_back(settings);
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

void PrintJson(const std::vector<host::DeviceReport>& reports) {
    std::cout << "{\"devices\": [";
    for (size_t i = 0; i < reports.size(); ++i) {
        const host::DeviceReport& report = reports[i];
        std::cout << (i ? ", " : "") << "{\"device\": " << Json(report.device)
                  << ", \"result\": " << Json(host::ResultName(report.result));
        if (report.result == host::ProbeResult::Synthesizer) {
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

std::string Finding(const host::DeviceReport& report) {
    switch (report.result) {
        case host::ProbeResult::Synthesizer:
            return "the synthesizer: --port " + report.port + " (" + Joined(report.languages, ", ") + ")";
        case host::ProbeResult::Silent: return "silent: nothing answered at any of these speeds";
        case host::ProbeResult::Busy: return "busy, " + report.message;
        case host::ProbeResult::NotPermitted: return "not permitted, " + report.message;
        default: return report.message;
    }
}

void PrintText(const Plan& plan, const std::vector<host::DeviceReport>& reports) {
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
    for (const host::DeviceReport& report : reports) width = std::max(width, report.device.size());
    const host::DeviceReport* found = nullptr;
    for (const host::DeviceReport& report : reports) {
        std::cout << "  " << report.device << std::string(width - report.device.size() + 2, ' ') << Finding(report)
                  << '\n';
        if (!found && report.result == host::ProbeResult::Synthesizer) found = &report;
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
        if (const host::Result<void> loaded = driver.Load(library); !loaded) {
            throw Failure{ExitCode::Library, "cannot use the driver library: " + loaded.problem().message};
        }
    }
    const Plan plan = MakePlan(options);
    // All at once: a silent device takes Open's two language queries at
    // every speed, and the driver holds one port a process.
    std::vector<std::unique_ptr<host::ChildProcess>> children;
    for (const Candidate& candidate : plan.devices) {
        std::vector<std::string> arguments = {"--library", library, "probe-device", candidate.name};
        arguments.insert(arguments.end(), plan.settings.begin(), plan.settings.end());
        children.push_back(std::make_unique<host::ChildProcess>());
        if (const host::Result<void> started = children.back()->Start(host::ChildProcess::ThisProgram(), arguments);
            !started) {
            throw Failure{ExitCode::Unexpected, "cannot start a child of talvern: " + started.problem().message};
        }
    }
    std::vector<host::DeviceReport> reports;
    bool found = false;
    for (size_t i = 0; i < children.size(); ++i) {
        std::optional<host::DeviceReport> report = DecodeReport(children[i]->Output());
        if (!report) {
            report = host::DeviceReport{plan.devices[i].name, host::ProbeResult::Failed, {}, {},
                                        "its probe gave no report"};
        }
        found = found || report->result == host::ProbeResult::Synthesizer;
        reports.push_back(*report);
    }
    if (options.json) {
        PrintJson(reports);
    } else {
        PrintText(plan, reports);
    }
    return static_cast<int>(found ? ExitCode::Success : ExitCode::NoDevice);
}

Command DeclareDetect(CLI::App& program) {
    auto options = std::make_shared<DetectOptions>();
    CLI::App* command = program.add_subcommand("detect", "Look for the synthesizer on every serial device");
    command->footer(
        "Each device is tried through the driver, as a screen reader opens it: first with the port of "
        "speech-dispatcher's talvern.conf (if it names one), then at 9600, 19200, 4800 and 2400 bits per second "
        "(n,8,1), every device at once. For each it says what it found: the synthesizer, with the --port text "
        "to use and its languages; silent; busy (held by another program); not permitted (and how to join the "
        "device's group); or not a serial device. Exit status 0 when the synthesizer was found, 7 when not.\n\n"
        "On Linux, name a USB adapter by its link in /dev/serial/by-id, which stays the same after replugging; "
        "to use serial devices, join their group once (sudo usermod -aG dialout $USER) and log in again.");
    command->add_option("devices", options->devices, "Only these devices (default: every serial device there is)")
        ->type_name("DEVICE...");
    command->add_flag("--json", options->json, "Report as one JSON object, for scripts");
    command->add_option("--config", options->config,
                        "speech-dispatcher's talvern.conf, whose port is tried first (default: "
                        "~/.config/speech-dispatcher/modules/talvern.conf, else the system's)")
        ->type_name("FILE");
    return {command, [options](const ConnectionOptions& connection) { return RunDetect(connection, *options); }};
}

Command DeclareProbe(CLI::App& program) {
    struct ProbeOptions {
        std::string device;
        std::vector<std::string> settings;
    };
    auto options = std::make_shared<ProbeOptions>();
    CLI::App* command = program.add_subcommand("probe-device", "")->group("");
    command->add_option("device", options->device)->required();
    command->add_option("settings", options->settings);
    return {command, [options](const ConnectionOptions& connection) {
                return RunProbe(connection, options->device, options->settings);
            }};
}

int RunProbe(const ConnectionOptions& connection, const std::string& device, const std::vector<std::string>& settings) {
    const std::string library = AbsolutePath(connection.library.empty() ? DefaultLibraryPath() : connection.library);
    host::DriverLibrary driver;
    const host::Result<void> loaded = driver.Load(library);
    const host::DeviceReport report =
        loaded ? host::ProbeDevice(driver, device, settings)
               : host::DeviceReport{device, host::ProbeResult::Failed, {}, {}, loaded.problem().message};
    std::cout << EncodeReport(report) << std::flush;
    return static_cast<int>(ExitCode::Success);
}

}  // namespace cli
