#include "conf/configured_port.h"

#include <cstdlib>
#include <filesystem>

#include "conf/talvern_conf.h"

namespace host {

std::string ConfiguredPort(const std::string& path) {
    std::error_code error;
    std::string file = path;
    if (file.empty()) {
        const char* home = std::getenv("HOME");
        const std::string own = home ? std::string(home) + "/.config/speech-dispatcher/modules/talvern.conf" : "";
        file = !own.empty() && std::filesystem::exists(own, error) ? own
                                                                     : TALVERN_SPEECHD_CONFIG_DIR "/modules/talvern.conf";
    }
    if (!std::filesystem::exists(file, error)) return std::string();
    return ReadTalvernConf(file, TalvernConf{}).port;
}

}  // namespace host
