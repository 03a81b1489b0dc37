#include "module_config.h"

namespace speechd {

ModuleConfig DefaultModuleConfig() {
    ModuleConfig config;
    config.library = TALVERN_DEFAULT_LIBRARY;
    return config;
}

ModuleConfig ReadModuleConfig(const std::string& path, Log& log) {
    return host::ReadTalvernConf(path, DefaultModuleConfig(), [&log](host::ConfMessage kind, const std::string& text) {
        if (kind == host::ConfMessage::Problem) {
            log.Error(text);
        } else {
            log.Info(text);
        }
    });
}

}  // namespace speechd
