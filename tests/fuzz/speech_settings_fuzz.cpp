// Feeds arbitrary SET blocks (lines at the input's line feeds) to the
// module's settings parser and maps the result onto a device. A refused
// block changes nothing; what is accepted stays within -100 to 100 and names
// a known voice type; the device gets one of its voices and languages and
// values within its ranges.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "settings_mapping.h"
#include "speech_settings.h"

namespace {

using fuzz::Check;

bool Within(int32_t value, host::Range range) { return value >= range.min && value <= range.max; }

const host::DeviceProfile& Profile() {
    static const host::DeviceProfile profile{
        {{"Paul", 180, 122, 90}, {"Susan", 180, 208, 90}, {"Laura", 200, 300, 95}, {"Wide", 900, -5, 200}},
        {"English", "Deutsch", "Espanol"},
        {75, 600},
        {50, 350},
        {0, 99},
        0,
        {},
    };
    return profile;
}

bool IsProfileVoice(const std::string& name) {
    for (const host::VoiceDefaults& voice : Profile().voices) {
        if (voice.name == name) return true;
    }
    return false;
}

bool IsProfileLanguage(const std::string& name) {
    for (const std::string& language : Profile().languages) {
        if (language == name) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    for (const std::string_view line : fuzz::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        lines.emplace_back(line);
    }
    speechd::SpeechSettings settings;
    settings.language = "de";
    const speechd::SpeechSettings before = settings;
    if (!speechd::ApplySettingLines(settings, lines)) {
        Check(settings == before, "a refused block changes nothing");
    }
    for (const int value : {settings.rate, settings.pitch, settings.volume}) {
        Check(value >= -100 && value <= 100, "numbers within -100 to 100");
    }
    Check(speechd::IsVoiceType(settings.voiceType), "a known voice type");

    const speechd::DeviceSettings device = speechd::MapSettings(settings, Profile());
    Check(IsProfileVoice(device.voice), "one of the device's voices");
    Check(IsProfileLanguage(device.language), "one of the device's languages");
    Check(Within(device.speed, Profile().speed) && Within(device.pitch, Profile().pitch) &&
              Within(device.volume, Profile().volume),
          "values within the device's ranges");
    return 0;
}
