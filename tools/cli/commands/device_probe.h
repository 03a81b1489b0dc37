// One device tried for the synthesizer, in a child process of `talvern
// detect`: through the driver, as any host opens it, at each line setting in
// turn until the synthesizer answers its language query. The result goes to
// standard output as one line for the parent.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class ProbeResult { Synthesizer, Silent, Busy, NotPermitted, NotSerial, Missing, Failed };

struct DeviceReport {
    std::string device;   // as listed or given
    ProbeResult result = ProbeResult::Failed;
    std::string port;     // with Synthesizer: the --port text that reached it
    std::vector<std::string> languages;
    std::string message;  // why a port could not be opened
};

// Tries `device` with each of `settings`, as "DEVICE:SETTINGS".
DeviceReport ProbeDevice(const std::string& libraryPath, const std::string& device,
                         const std::vector<std::string>& settings);

// The report as the child writes it, and read back by the parent; nothing
// when the text is not one.
std::string EncodeReport(const DeviceReport& report);
std::optional<DeviceReport> DecodeReport(const std::string& text);

// "synthesizer", "silent", "busy", "not-permitted", "not-serial", "missing", "failed"
const char* ResultName(ProbeResult result);

}  // namespace cli
