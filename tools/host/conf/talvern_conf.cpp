#include "conf/talvern_conf.h"

#include <fstream>
#include <sstream>

#include "text/ascii_case.h"

namespace host {

namespace {

// The value after the key: a quoted text up to its closing quote, or the
// rest of the line up to a comment.
std::string_view ValueOf(std::string_view rest) {
    rest = TrimAsciiSpace(rest);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        return rest.substr(0, rest.find('"'));
    }
    return TrimAsciiSpace(rest.substr(0, rest.find('#')));
}

void Tell(const ConfMessageSink& messages, ConfMessage kind, const std::string& message) {
    if (messages) messages(kind, message);
}

}  // namespace

TalvernConf ParseTalvernConf(std::string_view text, TalvernConf config, const ConfMessageSink& messages) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimAsciiSpace(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        const size_t keyEnd = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, keyEnd);
        const std::string_view value = keyEnd == std::string_view::npos ? std::string_view() : ValueOf(line.substr(keyEnd));
        if (value.empty()) {
            Tell(messages, ConfMessage::Problem, "configuration: \"" + std::string(key) + "\" has no value; ignored");
        } else if (EqualsIgnoringCase(key, "TalvernPort")) {
            config.port = value;
        } else if (EqualsIgnoringCase(key, "TalvernLibrary")) {
            config.library = value;
        } else {
            Tell(messages, ConfMessage::Note, "configuration: unknown setting \"" + std::string(key) + "\" ignored");
        }
    }
    return config;
}

TalvernConf ReadTalvernConf(const std::string& path, TalvernConf base, const ConfMessageSink& messages) {
    std::ifstream file(path);
    if (!file) {
        Tell(messages, ConfMessage::Problem, "cannot read the configuration file \"" + path + "\"; using the defaults");
        return base;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseTalvernConf(text.str(), std::move(base), messages);
}

}  // namespace host
