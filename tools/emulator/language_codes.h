// The languages the emulated synthesizer can announce: the names the driver
// shows for each language code it knows. The device keeps its own list, on
// purpose not the driver's: the tests then catch a wrong row in either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

struct Language {
    int32_t code;
    std::string name;  // empty for a code the driver does not know
};

// A language given by its name (case ignored; the first row wins where two
// codes share a name) or by its code in decimal.
std::optional<Language> FindLanguage(std::string_view nameOrCode);

// Splits a list such as "U S English,UK English,German" at `separator`.
// Nothing when an entry is unknown or the list holds more than nine, the most
// that one reply can announce; `error` then says why.
std::optional<std::vector<Language>> ParseLanguageList(std::string_view list, char separator, std::string& error);

}  // namespace emulator
