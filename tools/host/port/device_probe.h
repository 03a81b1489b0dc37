// One device tried for the synthesizer through the driver, as any host opens
// it: at each line setting in turn until the synthesizer answers its
// language query. Slow (each silent setting costs Open's two language
// queries): hosts run it away from anything that must answer at once.
#pragma once

#include <string>
#include <vector>

#include "driver/driver_library.h"

namespace host {

enum class ProbeResult { Synthesizer, Silent, Busy, NotPermitted, NotSerial, Missing, Failed };

struct DeviceReport {
    std::string device;   // as listed or given
    ProbeResult result = ProbeResult::Failed;
    std::string port;     // with Synthesizer: the port description that reached it
    std::vector<std::string> languages;
    std::string message;  // why a port could not be opened
};

// The line settings a synthesizer is usually set to, most likely first.
std::vector<std::string> UsualLineSettings();

// Tries `device` with each of `settings`, as "DEVICE:SETTINGS", through
// `driver`, which is loaded and has no port open; it has none afterwards.
DeviceReport ProbeDevice(const DriverLibrary& driver, const std::string& device,
                         const std::vector<std::string>& settings);

// "synthesizer", "silent", "busy", "not-permitted", "not-serial", "missing", "failed"
const char* ResultName(ProbeResult result);

}  // namespace host
