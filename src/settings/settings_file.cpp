// The settings file beside the library: its path, the defaults Open sets
// before reading it, and the reading of DefaultValues and General.
#include <cstring>

#include "driver/tts_interface.h"
#include "platform/platform.h"
#include "settings/settings_path.h"
#include "synth/built_in_voices.h"

void TTSInterface::SettingsFilePath(char (&path)[kSettingsPathSize]) const noexcept {
    FormSettingsPath(modulePath, path);
}

void TTSInterface::SetOpenDefaults() noexcept {
    const BuiltInVoice& first = builtInVoices[0];
    minWordsInClause = 10;
    maxIndexDiff = 10;
    maxWordsInClause = 50;
    wordsCapacity = 100;
    wordsForceSpeak = 80;
    wordsAverageLength = 20;
    volumeIncrease = 1;
    speedIncrease = 1;
    pitchIncrease = 1;
    volume = first.volume;
    speed = first.speed;
    pitch = static_cast<uint16_t>(first.pitch);
    std::strcpy(voiceName, first.name);
    punctuation = 0;
    upperCasePitchIncrement = 50;
    std::strcpy(language, "English");
}

namespace {
constexpr char kDefaultValues[] = "DefaultValues";
constexpr char kGeneral[] = "General";

// A missing key leaves the field as it is.
void ReadInt(const char* section, const char* key, int32_t& field, const char* path) {
    field = platform::ProfileInt(section, key, field, path);
}
void ReadShort(const char* section, const char* key, uint16_t& field, const char* path) {
    field = static_cast<uint16_t>(platform::ProfileInt(section, key, field, path));
}
void ReadText(const char* section, const char* key, char (&field)[128], const char* path) {
    platform::ProfileString(section, key, field, field, sizeof field, path);
}
}  // namespace

int32_t TTSInterface::ReadSettings(const char* path) noexcept {
    ReadInt(kDefaultValues, "Volume", volume, path);
    ReadInt(kDefaultValues, "Speed", speed, path);
    ReadInt(kDefaultValues, "Pitch", pitch, path);
    ReadShort(kDefaultValues, "Punctuation", punctuation, path);
    ReadShort(kDefaultValues, "UpperCasePitchIncrement", upperCasePitchIncrement, path);
    ReadText(kDefaultValues, "VoiceName", voiceName, path);
    ReadText(kDefaultValues, "Language", language, path);

    ReadShort(kGeneral, "VolumeIncrease", volumeIncrease, path);
    ReadShort(kGeneral, "PitchIncrease", pitchIncrease, path);
    ReadShort(kGeneral, "SpeedIncrease", speedIncrease, path);
    ReadInt(kGeneral, "MinWordsInClause", minWordsInClause, path);
    ReadInt(kGeneral, "MaxWordsInClause", maxWordsInClause, path);
    ReadInt(kGeneral, "MaxIndexDiff", maxIndexDiff, path);
    ReadShort(kGeneral, "WordsCapacity", wordsCapacity, path);
    ReadShort(kGeneral, "WordsForceSpeak", wordsForceSpeak, path);
    ReadShort(kGeneral, "WordsAverageLength", wordsAverageLength, path);
    useInternalVoices = platform::ProfileInt(kGeneral, "UseInternalVoices", 0, path) == 1 ? 1 : 0;
    return 0;
}
