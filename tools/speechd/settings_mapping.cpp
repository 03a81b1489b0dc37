#include "settings_mapping.h"

#include <algorithm>
#include <optional>

#include "text/ascii_case.h"
#include "text/language_table.h"
#include "text_util.h"

namespace speechd {

namespace {

struct VoiceTypeRow {
    std::string_view type;
    std::string_view voice;
};

constexpr VoiceTypeRow kVoiceTypes[] = {
    {"male1", "John"},        {"male2", "Henry"},        {"male3", "Sidney"},
    {"female1", "Susan"},     {"female2", "Carol"},      {"female3", "Laura"},
    {"child_male", "Sidney"}, {"child_female", "Laura"},
};

const VoiceTypeRow* FindVoiceType(std::string_view type) {
    for (const VoiceTypeRow& row : kVoiceTypes) {
        if (host::EqualsIgnoringCase(row.type, type)) return &row;
    }
    return nullptr;
}

int32_t RoundedShare(int value, int32_t span) {
    // value in 0..100 of span, rounded half away from zero
    const int64_t scaled = static_cast<int64_t>(value) * span;
    return static_cast<int32_t>((scaled + (scaled >= 0 ? 50 : -50)) / 100);
}

}  // namespace

bool IsNoLanguage(std::string_view tag) {
    const std::string normal = host::NormalisedLanguageTag(host::TrimAsciiSpace(tag));
    return normal.empty() || normal == "c" || normal == "posix" || normal == "none";
}

bool IsVoiceType(std::string_view type) { return FindVoiceType(type) != nullptr; }

std::string_view BuiltInVoiceForType(std::string_view type) {
    const VoiceTypeRow* row = FindVoiceType(type);
    return row != nullptr ? row->voice : kVoiceTypes[0].voice;
}

int32_t ScaleAround(int value, host::Range range, int32_t middle) {
    middle = std::clamp(middle, range.min, std::max(range.min, range.max));
    value = std::clamp(value, -100, 100);
    return value >= 0 ? middle + RoundedShare(value, range.max - middle) : middle - RoundedShare(-value, middle - range.min);
}

const host::VoiceDefaults* FindVoice(const host::DeviceProfile& profile, std::string_view name) {
    for (const host::VoiceDefaults& voice : profile.voices) {
        if (host::EqualsIgnoringCase(voice.name, name)) return &voice;
    }
    return nullptr;
}

DeviceSettings MapSettings(const SpeechSettings& settings, const host::DeviceProfile& profile) {
    const host::VoiceDefaults* voice = settings.synthesisVoice.empty() ? nullptr : FindVoice(profile, settings.synthesisVoice);
    if (voice == nullptr) voice = FindVoice(profile, BuiltInVoiceForType(settings.voiceType));
    if (voice == nullptr && !profile.voices.empty()) voice = &profile.voices.front();
    const host::VoiceDefaults defaults = voice != nullptr ? *voice : host::VoiceDefaults{};

    DeviceSettings device;
    device.voice = defaults.name;
    device.speed = ScaleAround(settings.rate, profile.speed, defaults.speed);
    device.pitch = ScaleAround(settings.pitch, profile.pitch, defaults.pitch);
    device.volume = ScaleAround(settings.volume, profile.volume, defaults.volume);
    std::optional<std::string> language;
    if (!IsNoLanguage(settings.language)) language = host::DeviceLanguageFor(settings.language, profile.languages);
    if (!language && !profile.languages.empty()) language = profile.languages.front();
    device.language = language.value_or(std::string());
    return device;
}

}  // namespace speechd
