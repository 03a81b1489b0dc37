// Small text helpers of the module's parsers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace speechd {

bool StartsWith(std::string_view text, std::string_view prefix);
// A whole decimal integer with an optional sign; nothing for anything else.
std::optional<long> ParseWholeInteger(std::string_view text);

}  // namespace speechd
