// How speech-dispatcher's parameters land on the synthesizer's: its built-in
// voices for the voice types, its speed, pitch and volume ranges for the
// numbers from -100 to 100, its languages for the language tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "speech_settings.h"
#include "driver/synthesizer.h"

namespace speechd {

// What the device is set to for one message: names the driver lists and
// values within its ranges.
struct DeviceSettings {
    std::string voice;
    int32_t speed = 0;
    int32_t pitch = 0;
    int32_t volume = 0;
    std::string language;  // empty when the device listed no languages
};

// True for what the server sends when no language is asked for: its "C"
// locale's "c", "none", or nothing.
bool IsNoLanguage(std::string_view tag);

bool IsVoiceType(std::string_view type);
// The built-in voice for a voice type: male1 to male3 the three men's voices,
// female1 to female3 the three women's, the children's types the highest of
// each.
std::string_view BuiltInVoiceForType(std::string_view type);

// -100 gives the range's minimum, 0 `middle` (the voice's own value, held
// within the range), 100 its maximum; in between in proportion, rounded.
int32_t ScaleAround(int value, host::Range range, int32_t middle);

// The voice named by synthesisVoice (whole name, case ignored) or else the
// one for the voice type, else the device's first; the language for the tag,
// else the device's first. The numbers are scaled around that voice's own.
DeviceSettings MapSettings(const SpeechSettings& settings, const host::DeviceProfile& profile);

// The voice named `name` (case ignored), or null.
const host::VoiceDefaults* FindVoice(const host::DeviceProfile& profile, std::string_view name);

}  // namespace speechd
