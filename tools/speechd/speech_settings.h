// The speech parameters that speech-dispatcher sets with SET, as it sends
// them: numbers from -100 to 100, a voice type, a language code, a voice
// name from LIST VOICES, spelling on or off, how capitals are told apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace speechd {

// How a capital letter is told apart (cap_let_recogn): not at all, by the
// word for "capital" before it, or by a higher pitch, since the device plays
// no sound icons.
enum class CapitalStyle { None, Spell, Icon };

struct SpeechSettings {
    int rate = 0;
    int pitch = 0;
    int volume = 0;
    std::string voiceType = "male1";
    std::string language;        // empty: none asked for
    std::string synthesisVoice;  // empty: none asked for
    bool spelling = false;
    CapitalStyle capitals = CapitalStyle::None;

    bool operator==(const SpeechSettings& other) const {
        return rate == other.rate && pitch == other.pitch && volume == other.volume &&
               voiceType == other.voiceType && language == other.language &&
               synthesisVoice == other.synthesisVoice && spelling == other.spelling && capitals == other.capitals;
    }
};

// Applies the `name=value` lines of one SET, all or none: false, with
// `settings` unchanged, for a line without "=", a number that is not a whole
// number, a voice type that does not exist, or a spelling_mode or
// cap_let_recogn the server does not send. Numbers are held within -100 to
// 100; "NULL" clears a text. Names the module has no use for (pitch_range,
// punctuation_mode, which the server applies itself, and any newer one) are
// accepted and left alone; their lines are added to `unused` when given.
bool ApplySettingLines(SpeechSettings& settings, const std::vector<std::string>& lines,
                       std::vector<std::string>* unused = nullptr);

// The name of a SET line: what comes before its "=".
std::string_view SettingName(std::string_view line);

}  // namespace speechd
