#include "module_config.h"

#include <fstream>
#include <sstream>

#include "ascii_case.h"
#include "text_util.h"

namespace speechd {

namespace {

// The value after the key: a quoted text up to its closing quote, or the
// rest of the line up to a comment.
std::string_view ValueOf(std::string_view rest) {
    rest = Trim(rest);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        return rest.substr(0, rest.find('"'));
    }
    return Trim(rest.substr(0, rest.find('#')));
}

}  // namespace

ModuleConfig ParseModuleConfig(std::string_view text, Log& log) {
    ModuleConfig config;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        const size_t keyEnd = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, keyEnd);
        const std::string_view value = keyEnd == std::string_view::npos ? std::string_view() : ValueOf(line.substr(keyEnd));
        if (value.empty()) {
            log.Error("configuration: \"" + std::string(key) + "\" has no value; ignored");
        } else if (host::EqualsIgnoringCase(key, "TalvernPort")) {
            config.port = value;
        } else if (host::EqualsIgnoringCase(key, "TalvernLibrary")) {
            config.library = value;
        } else {
            log.Info("configuration: unknown setting \"" + std::string(key) + "\" ignored");
        }
    }
    return config;
}

ModuleConfig ReadModuleConfig(const std::string& path, Log& log) {
    std::ifstream file(path);
    if (!file) {
        log.Error("cannot read the configuration file \"" + path + "\"; using the defaults");
        return ModuleConfig{};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseModuleConfig(text.str(), log);
}

}  // namespace speechd
