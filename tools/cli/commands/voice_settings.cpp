#include "commands/voice_settings.h"

#include "exit_codes.h"
#include "speech/voice_settings.h"

namespace cli {

namespace {

using host::Entry;

// A value chosen on the command line must lie within the synthesizer's
// range; a value in force goes to the driver as it is, which holds it
// within the range as it builds the command.
uint32_t Level(const char* option, const std::optional<long long>& chosen, long long inForce, int32_t least,
               int32_t most) {
    if (!chosen) return static_cast<uint32_t>(inForce);
    if (*chosen < least || *chosen > most) {
        throw Failure{ExitCode::BadNumber, std::string(option) + " " + std::to_string(*chosen) +
                                               " is outside the synthesizer's range, " + std::to_string(least) +
                                               " to " + std::to_string(most)};
    }
    return static_cast<uint32_t>(*chosen);
}

}  // namespace

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

std::string SettingsCommands(const host::DriverLibrary& driver, const VoiceChoice& choice) {
    const std::string voice = choice.voice ? *choice.voice : driver.Text<Entry::GetVoiceName>();
    const std::string voiceCommand = driver.VoiceCommand(voice);
    if (choice.voice && voiceCommand.empty()) {
        throw Failure{ExitCode::UnknownName,
                      "unknown voice \"" + voice + "\": the synthesizer has " + JoinedNames(driver.Voices())};
    }
    host::DeviceProfile ranges;
    ranges.speed = {static_cast<int32_t>(driver.Call<Entry::GetMinSpeed>()),
                    static_cast<int32_t>(driver.Call<Entry::GetMaxSpeed>())};
    ranges.pitch = {static_cast<int32_t>(driver.Call<Entry::GetMinPitch>()),
                    static_cast<int32_t>(driver.Call<Entry::GetMaxPitch>())};
    ranges.volume = {static_cast<int32_t>(driver.Call<Entry::GetMinVolume>()),
                     static_cast<int32_t>(driver.Call<Entry::GetMaxVolume>())};
    host::speech::VoiceSettings inForce{voice, {}, driver.Call<Entry::GetSpeed>(), driver.Call<Entry::GetPitch>(),
                                        driver.Call<Entry::GetVolume>()};
    if (choice.voice) {
        const char* name = voice.c_str();
        inForce = host::speech::WithVoice(inForce,
                                          {voice, driver.Call<Entry::GetVoiceSpeed>(name),
                                           driver.Call<Entry::GetVoicePitch>(name),
                                           driver.Call<Entry::GetVoiceVolume>(name)},
                                          ranges);
    }
    const uint32_t speed = Level("--speed", choice.speed, inForce.speed, ranges.speed.min, ranges.speed.max);
    const uint32_t pitch = Level("--pitch", choice.pitch, inForce.pitch, ranges.pitch.min, ranges.pitch.max);
    const uint32_t volume = Level("--volume", choice.volume, inForce.volume, ranges.volume.min, ranges.volume.max);

    const std::string language = choice.language ? *choice.language : driver.Text<Entry::GetLanguage>();
    const std::string languageCommand = driver.LanguageCommand(language);
    if (choice.language && languageCommand.empty()) {
        throw Failure{ExitCode::UnknownName, "unknown language \"" + language + "\": the synthesizer has " +
                                                 JoinedNames(driver.Languages())};
    }
    return voiceCommand + driver.SpeedCommand(speed) + driver.PitchCommand(pitch) + driver.VolumeCommand(volume) +
           languageCommand;
}

}  // namespace cli
