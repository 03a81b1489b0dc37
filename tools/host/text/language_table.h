// The synthesizer's languages, by the names that QueryLanguages lists, and
// the language tags that hosts use for them (speech-dispatcher's, NVDA's).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The tag lowered, with "-" for "_" and without a locale's ".UTF-8" or
// "@euro": the form in which tags are compared.
std::string NormalisedLanguageTag(std::string_view tag);

// The device language for a tag such as "de", "en-GB" or "pt_BR", among
// `available` (the device's list): an exact match of the tag first, then any
// language of the same primary tag, in a fixed order of preference. Case,
// "_" for "-" and a locale's ".UTF-8" or "@euro" do not matter.
std::optional<std::string> DeviceLanguageFor(std::string_view tag, const std::vector<std::string>& available);

// The tag that LIST VOICES gives for a device language; empty for a name
// that is not one of the synthesizer's.
std::string TagForDeviceLanguage(std::string_view name);

// A language given either as a name in `available` (case ignored) or as a
// tag for one of them: the name as the device lists it.
std::optional<std::string> FindDeviceLanguage(std::string_view nameOrTag, const std::vector<std::string>& available);

}  // namespace host
