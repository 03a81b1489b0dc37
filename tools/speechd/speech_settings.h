// The speech parameters that speech-dispatcher sets with SET, as it sends
// them: numbers from -100 to 100, a voice type, a language code, a voice
// name from LIST VOICES.
#pragma once

#include <string>
#include <vector>

namespace speechd {

struct SpeechSettings {
    int rate = 0;
    int pitch = 0;
    int volume = 0;
    std::string voiceType = "male1";
    std::string language;        // empty: none asked for
    std::string synthesisVoice;  // empty: none asked for

    bool operator==(const SpeechSettings& other) const {
        return rate == other.rate && pitch == other.pitch && volume == other.volume &&
               voiceType == other.voiceType && language == other.language && synthesisVoice == other.synthesisVoice;
    }
};

// Applies the `name=value` lines of one SET, all or none: false, with
// `settings` unchanged, for a line without "=", a number that is not a whole
// number, or a voice type that does not exist. Numbers are held within -100
// to 100; "NULL" clears a text. Names the device has no use for
// (pitch_range, punctuation_mode, spelling_mode, cap_let_recogn and any
// newer one) are accepted and left alone.
bool ApplySettingLines(SpeechSettings& settings, const std::vector<std::string>& lines);

}  // namespace speechd
