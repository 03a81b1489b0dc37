/*
 * Settles which voice, language and numbers a session speaks with, matching voice names against
 * the device's profile with case ignored and passing each number through HeldIn to fit the
 * reported range.
 */
#include "speech/voice_settings.h"

#include "text/ascii_case.h"
#include "text/language_table.h"

namespace host::speech {

int32_t HeldIn(int32_t value, Range range) { return value < range.min ? range.min : value > range.max ? range.max : value; }

VoiceSettings WithVoice(VoiceSettings settings, const VoiceDefaults& voice, const DeviceProfile& profile) {
    settings.voice = voice.name;
    // Zero counts as told; only a negative value leaves the old setting. The language is not
    // touched.
    if (voice.speed >= 0) settings.speed = HeldIn(voice.speed, profile.speed);
    if (voice.pitch >= 0) settings.pitch = HeldIn(voice.pitch, profile.pitch);
    if (voice.volume >= 0) settings.volume = HeldIn(voice.volume, profile.volume);
    return settings;
}

// Two passes, so that a whole name beats a longer one listed earlier: "Ann" finds Ann even when
// Anna comes first. The result points into `profile`.
const VoiceDefaults* FindVoice(const DeviceProfile& profile, std::string_view name) {
    for (const VoiceDefaults& voice : profile.voices) {
        if (EqualsIgnoringCase(voice.name, name)) return &voice;
    }
    for (const VoiceDefaults& voice : profile.voices) {
        // An empty name would begin every voice and pick the first.
        if (!name.empty() && StartsWithIgnoringCase(voice.name, name)) return &voice;
    }
    return nullptr;
}

VoiceSettings StartingSettings(const DeviceProfile& profile) {
    VoiceSettings settings;
    settings.speed = HeldIn(profile.defaults.speed, profile.speed);
    settings.pitch = HeldIn(profile.defaults.pitch, profile.pitch);
    settings.volume = HeldIn(profile.defaults.volume, profile.volume);
    // The driver's voice name may be cut short; it stands for the first
    // voice it begins.
    for (const VoiceDefaults& voice : profile.voices) {
        if (settings.voice.empty() && StartsWithIgnoringCase(voice.name, profile.defaults.voice)) {
            settings.voice = voice.name;
        }
    }
    if (!profile.languages.empty()) {
        // value_or evaluates front() even when the language is found, so the list must not be
        // empty here.
        settings.language =
            FindDeviceLanguage(profile.defaults.language, profile.languages).value_or(profile.languages.front());
    }
    return settings;
}

}  // namespace host::speech
