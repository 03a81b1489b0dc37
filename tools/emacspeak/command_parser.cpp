#include "command_parser.h"

#include "text/text_encoding.h"

namespace emacspeak {

namespace {

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string WellFormedUtf8(std::string_view line, size_t& dropped) {
    dropped = 0;
    if (host::IsUtf8(line)) return std::string(line);
    std::string kept;
    kept.reserve(line.size());
    while (!line.empty()) {
        const std::string_view before = line;
        if (const std::optional<char32_t> c = host::TakeUtf8(line)) {
            kept.append(before.substr(0, before.size() - line.size()));
        } else {
            ++dropped;
        }
    }
    return kept;
}

ParsedLine ParseCommandLine(std::string_view raw) {
    size_t dropped = 0;
    const std::string text = WellFormedUtf8(raw, dropped);
    ParsedLine parsed;
    if (dropped == 1) parsed.problem = "a byte that is not UTF-8 left out";
    if (dropped > 1) parsed.problem = std::to_string(dropped) + " bytes that are not UTF-8 left out";

    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsSeparator(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] == '}') return {{}, "a closing brace with none open"};
        if (text[at] != '{') {
            const size_t end = text.find_first_of(" \t\r\f\v{}", at);
            if (end != std::string::npos && (text[end] == '{' || text[end] == '}')) {
                return {{}, "a brace inside a word"};
            }
            words.push_back(text.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end;
            continue;
        }
        if (words.empty()) return {{}, "a command word in braces"};
        size_t depth = 0;
        size_t end = at;
        for (; end < text.size(); ++end) {
            if (text[end] == '{') ++depth;
            if (text[end] == '}' && --depth == 0) break;
        }
        if (end == text.size()) return {{}, "unbalanced braces"};
        if (end + 1 < text.size() && !IsSeparator(text[end + 1])) return {{}, "text right after a closing brace"};
        words.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    if (words.empty()) return parsed;
    parsed.command = Command{words.front(), {words.begin() + 1, words.end()}};
    return parsed;
}

}  // namespace emacspeak
