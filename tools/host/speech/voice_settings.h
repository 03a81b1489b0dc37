// The settings a device speaks with, as every host keeps them: the session's
// (what a host asks for) and what the device holds are the same type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/synthesizer.h"

namespace host::speech {

struct VoiceSettings {
    std::string voice;     // a voice the device lists; empty: none chosen
    std::string language;  // a language the device lists; empty: none chosen
    int32_t speed = 0;
    int32_t pitch = 0;
    int32_t volume = 0;

    bool operator==(const VoiceSettings& other) const {
        return voice == other.voice && language == other.language && speed == other.speed &&
               pitch == other.pitch && volume == other.volume;
    }
    bool operator!=(const VoiceSettings& other) const { return !(*this == other); }
};

// A value held within a range the device reports.
int32_t HeldIn(int32_t value, Range range);

// The voice rule: a voice brings its own speed, pitch and volume. `settings`
// with `voice` chosen and each of those it reports (a negative value is one
// the device did not tell) put in place of the old, held within the ranges.
VoiceSettings WithVoice(VoiceSettings settings, const VoiceDefaults& voice, const DeviceProfile& profile);

// The voice named `name` among the profile's: the whole name first, then one
// that begins with it (as the driver finds voices), case ignored; null when
// there is none.
const VoiceDefaults* FindVoice(const DeviceProfile& profile, std::string_view name);

// What a session starts with: the defaults the driver read from its settings
// file at Open, held within the ranges, the voice found by its name, the
// language found among the device's (else its first, which it speaks until
// told another).
VoiceSettings StartingSettings(const DeviceProfile& profile);

}  // namespace host::speech
