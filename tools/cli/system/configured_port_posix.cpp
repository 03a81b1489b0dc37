#include <cstdlib>

#include "system/configured_port.h"
#include "system/program_paths.h"
#include "conf/talvern_conf.h"

namespace cli {

std::string ConfiguredPort(const std::string& path) {
    std::string file = path;
    if (file.empty()) {
        const char* home = std::getenv("HOME");
        const std::string own = home ? std::string(home) + "/.config/speech-dispatcher/modules/talvern.conf" : "";
        file = !own.empty() && FileExists(own) ? own : TALVERN_SPEECHD_CONFIG_DIR "/modules/talvern.conf";
    }
    if (!FileExists(file)) return std::string();
    return host::ReadTalvernConf(file, host::TalvernConf{}).port;
}

}  // namespace cli
