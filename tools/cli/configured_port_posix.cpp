#include <cstdlib>

#include "configured_port.h"
#include "module_config.h"
#include "program_paths.h"

namespace cli {

std::string ConfiguredPort(const std::string& path) {
    std::string file = path;
    if (file.empty()) {
        const char* home = std::getenv("HOME");
        const std::string own = home ? std::string(home) + "/.config/speech-dispatcher/modules/talvern.conf" : "";
        file = !own.empty() && FileExists(own) ? own : TALVERN_SPEECHD_CONFIG_DIR "/modules/talvern.conf";
    }
    if (!FileExists(file)) return std::string();
    speechd::Log quiet;
    quiet.SetLevel(0);
    return speechd::ReadModuleConfig(file, quiet).port;
}

}  // namespace cli
