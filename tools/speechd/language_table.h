// The synthesizer's languages, by the names that QueryLanguages lists, and
// the language tags that speech-dispatcher uses for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace speechd {

// True for what the server sends when no language is asked for: its "C"
// locale's "c", "none", or nothing.
bool IsNoLanguage(std::string_view tag);

// The device language for a tag such as "de", "en-GB" or "pt_BR", among
// `available` (the device's list): an exact match of the tag first, then any
// language of the same primary tag, in a fixed order of preference. Case,
// "_" for "-" and a locale's ".UTF-8" or "@euro" do not matter.
std::optional<std::string> DeviceLanguageFor(std::string_view tag, const std::vector<std::string>& available);

// The tag that LIST VOICES gives for a device language; empty for a name
// that is not one of the synthesizer's.
std::string TagForDeviceLanguage(std::string_view name);

}  // namespace speechd
