#include "speech_settings.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "settings_mapping.h"
#include "text/ascii_case.h"
#include "text_util.h"

namespace speechd {

namespace {

std::optional<CapitalStyle> ParseCapitalStyle(std::string_view value) {
    if (value == "none") return CapitalStyle::None;
    if (value == "spell") return CapitalStyle::Spell;
    if (value == "icon") return CapitalStyle::Icon;
    return std::nullopt;
}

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
    if (name == "spelling_mode") {
        if (value != "on" && value != "off") return false;
        settings.spelling = value == "on";
        return true;
    }
    if (name == "cap_let_recogn") {
        const std::optional<CapitalStyle> style = ParseCapitalStyle(value);
        if (style) settings.capitals = *style;
        return style.has_value();
    }
    if (name == "language") settings.language = TextOrNone(value);
    if (name == "synthesis_voice") settings.synthesisVoice = TextOrNone(value);
    return true;
}

bool IsUsed(std::string_view name) {
    for (const std::string_view used : {"rate", "pitch", "volume", "voice", "spelling_mode", "cap_let_recogn",
                                        "language", "synthesis_voice"}) {
        if (name == used) return true;
    }
    return false;
}

}  // namespace

std::string_view SettingName(std::string_view line) { return host::TrimAsciiSpace(line.substr(0, line.find('='))); }

bool ApplySettingLines(SpeechSettings& settings, const std::vector<std::string>& lines,
                       std::vector<std::string>* unused) {
    SpeechSettings updated = settings;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        if (!Apply(updated, SettingName(line), host::TrimAsciiSpace(std::string_view(line).substr(equals + 1)))) {
            return false;
        }
    }
    settings = updated;
    if (unused != nullptr) {
        for (const std::string& line : lines) {
            if (!IsUsed(SettingName(line))) unused->push_back(line);
        }
    }
    return true;
}

}  // namespace speechd
