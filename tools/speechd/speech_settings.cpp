#include "speech_settings.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "settings_mapping.h"
#include "ascii_case.h"
#include "text_util.h"

namespace speechd {

namespace {

bool SetNumber(int& field, std::string_view value) {
    const std::optional<long> number = ParseWholeInteger(value);
    if (!number) return false;
    field = static_cast<int>(std::clamp(*number, -100L, 100L));
    return true;
}

std::string TextOrNone(std::string_view value) { return value == "NULL" ? std::string() : std::string(value); }

bool Apply(SpeechSettings& settings, std::string_view name, std::string_view value) {
    if (name == "rate") return SetNumber(settings.rate, value);
    if (name == "pitch") return SetNumber(settings.pitch, value);
    if (name == "volume") return SetNumber(settings.volume, value);
    if (name == "voice") {
        if (value == "NULL") return true;  // keeps the type in force
        if (!IsVoiceType(value)) return false;
        settings.voiceType = value;
        return true;
    }
    if (name == "language") settings.language = TextOrNone(value);
    if (name == "synthesis_voice") settings.synthesisVoice = TextOrNone(value);
    return true;
}

}  // namespace

bool ApplySettingLines(SpeechSettings& settings, const std::vector<std::string>& lines) {
    SpeechSettings updated = settings;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        if (!Apply(updated, host::TrimAsciiSpace(std::string_view(line).substr(0, equals)),
                   host::TrimAsciiSpace(std::string_view(line).substr(equals + 1)))) {
            return false;
        }
    }
    settings = updated;
    return true;
}

}  // namespace speechd
