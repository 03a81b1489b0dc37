// Windows' language identifiers (LANGIDs, the low word of an LCID) for the
// synthesizer's languages, as SAPI names languages: a voice token lists them
// in hexadecimal, and a text's <lang> state carries one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::sapi_voice {

// The identifier of a device language ("German": 0x407); nothing for a
// name that is not one of the synthesizer's.
std::optional<uint16_t> LanguageIdFor(std::string_view deviceLanguage);

// The device language among `available` for an identifier: the exact
// language first (0x809: UK English), else one of the same primary language
// (0xC07, Austrian German: German). Nothing for 0 or a language the device
// lacks.
std::optional<std::string> DeviceLanguageForId(uint16_t languageId, const std::vector<std::string>& available);

// The token's Language attribute: the identifiers of `deviceLanguages` in
// their order, in hexadecimal without leading zeros, separated by ";"
// ("409;809;407"); names without an identifier and repeats are left out.
std::string LanguageAttribute(const std::vector<std::string>& deviceLanguages);

}  // namespace host::sapi_voice
