#include "port_choice.h"

namespace emacspeak {

PortChoice ChoosePort(const std::string& given, const char* environment,
                      const std::function<std::string()>& configured) {
    if (!given.empty()) return {given, "--port"};
    if (environment != nullptr && *environment != '\0') return {environment, "TALVERN_PORT"};
    const std::string fromConf = configured();
    if (!fromConf.empty()) return {fromConf, "talvern.conf"};
    return {};
}

}  // namespace emacspeak
