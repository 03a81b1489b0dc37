// Switching the synthesizer's language, with that language's character section.
#include <cstdio>
#include <cstring>

#include "common/ascii.h"
#include "driver/shared_data.h"
#include "driver/talvern_tts.h"
#include "synth/device_strings.h"

const char* TalvernTTS::LanguageCommand(const char* languageName) noexcept {
    if (languageName == nullptr) return emptyString;  // no name: as an unknown one
    int32_t position = 0;
    while (position < languageCount && !ascii::EqualsIgnoringCase(languages[position], languageName)) ++position;
    if (position == languageCount) return emptyString;

    // The position in the device's list, 1 to 9, then the padding.
    int length = std::snprintf(commandBuffer, sizeof commandBuffer, device::kLanguageFormat, position + 1);
    std::memset(commandBuffer + length, ' ', device::kLanguagePadding);
    commandBuffer[length + device::kLanguagePadding] = '\0';

    if (!ascii::EqualsIgnoringCase(languageName, tableLanguage)) {
        std::snprintf(tableLanguage, sizeof tableLanguage, "%s", languageName);
        char path[kSettingsPathSize];
        SettingsFilePath(path);
        char sectionName[sizeof tableLanguage + 10];
        std::snprintf(sectionName, sizeof sectionName, "AnsiToOem %s", tableLanguage);
        oemTable.LoadCharacterSection(path, sectionName);
    }
    return commandBuffer;
}
