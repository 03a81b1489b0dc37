// The settings file beside the library: its path, the defaults Open sets
// before reading it, and the reading of DefaultValues and General.
#include <cstring>

#include "driver/tts_interface.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_path.h"
#include "synth/built_in_voices.h"

void TTSInterface::SettingsFilePath(char (&path)[kSettingsPathSize]) const noexcept {
    FormSettingsPath(modulePath, path);
}

namespace {

// The value Open gives a field, by the field's width.
void SetDefault(int32_t& field, int32_t value) { field = value; }
void SetDefault(uint16_t& field, uint16_t value) { field = value; }
void SetDefault(char (&field)[128], const char* value) { std::strcpy(field, value); }
void SetDefault(int32_t&, NoOpenDefault) {}

// A missing key leaves the field as it is.
void ReadNumber32(const char* section, const char* key, int32_t& field, const char* path) {
    field = platform::ProfileInt(section, key, field, path);
}
void ReadNumber16(const char* section, const char* key, uint16_t& field, const char* path) {
    field = static_cast<uint16_t>(platform::ProfileInt(section, key, field, path));
}
void ReadText(const char* section, const char* key, char (&field)[128], const char* path) {
    platform::ProfileString(section, key, field, field, sizeof field, path);
}
// But a missing flag is off.
void ReadFlag(const char* section, const char* key, int32_t& field, const char* path) {
    field = platform::ProfileInt(section, key, 0, path) == 1 ? 1 : 0;
}

}  // namespace

void TTSInterface::SetOpenDefaults() noexcept {
    const BuiltInVoice& first = builtInVoices[0];
#define TALVERN_SET_DEFAULT(section, key, width, level, field, openDefault) SetDefault(field, openDefault);
    TALVERN_SETTINGS_KEYS(TALVERN_SET_DEFAULT)
#undef TALVERN_SET_DEFAULT
}

int32_t TTSInterface::ReadSettings(const char* path) noexcept {
#define TALVERN_READ_KEY(section, key, width, level, field, openDefault) Read##width(#section, #key, field, path);
    TALVERN_SETTINGS_KEYS(TALVERN_READ_KEY)
#undef TALVERN_READ_KEY
    return 0;
}
