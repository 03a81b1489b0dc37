#include "text_util.h"

#include <cerrno>
#include <cstdlib>

namespace speechd {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<long> ParseWholeInteger(std::string_view text) {
    const std::string digits(text);
    if (digits.empty() || IsSpace(digits.front())) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (errno != 0 || end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace speechd
