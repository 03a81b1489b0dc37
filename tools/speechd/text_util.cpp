#include "text_util.h"

#include <cerrno>
#include <cstdlib>

#include "text/ascii_case.h"

namespace speechd {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<long> ParseWholeInteger(std::string_view text) {
    const std::string digits(text);
    if (digits.empty() || host::IsAsciiSpace(digits.front())) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (errno != 0 || end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace speechd
