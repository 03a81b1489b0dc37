// talvern check-settings: the ranges from the driver, the file it reads,
// and the findings printed one a line.
#include <iostream>

#include "device_session.h"
#include "exit_codes.h"
#include "program_paths.h"
#include "settings_check.h"

namespace cli {

using host::Entry;

int RunCheckSettings(const ConnectionOptions& connection, const std::string& file) {
    DeviceSession session(connection);
    const host::DriverLibrary& driver = session.driver();
    // The ranges as the driver sets them when it opens a port.
    driver.Call<Entry::InitRanges>();
    // InitRanges' ranges are small: each fits the checker's signed values.
    const auto level = [](uint32_t value) { return static_cast<int32_t>(value); };
    const CommandRanges ranges{level(driver.Call<Entry::GetMinSpeed>()),  level(driver.Call<Entry::GetMaxSpeed>()),
                               driver.Call<Entry::GetMinPitch>(),         driver.Call<Entry::GetMaxPitch>(),
                               level(driver.Call<Entry::GetMinVolume>()), level(driver.Call<Entry::GetMaxVolume>())};
    const std::string path = file.empty() ? SettingsFilePathFor(session.libraryPath()) : file;
    if (file.empty() && !FileExists(path)) {
        throw Failure{ExitCode::File, "no settings file at " + path + ": the driver uses its built-in defaults"};
    }
    const std::vector<Finding> findings = CheckSettingsFile(path, ranges);
    for (const Finding& finding : findings) std::cout << path << ':' << finding.line << ": " << finding.message << '\n';
    if (findings.empty()) std::cout << path << ": reads as written\n";
    std::cout << std::flush;
    return static_cast<int>(findings.empty() ? ExitCode::Success : ExitCode::Findings);
}

}  // namespace cli
