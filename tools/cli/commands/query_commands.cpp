#include "commands/query_commands.h"

#include <cstdio>
#include <iomanip>
#include <iostream>

#include "exit_codes.h"
#include "system/program_paths.h"
#include "commands/voice_settings.h"

namespace cli {

namespace {

using host::Entry;

void Row(const std::string& name, const std::string& value) {
    std::cout << std::left << std::setw(20) << name << value << '\n';
}

std::string Range(long long value, long long least, long long most, long long step) {
    return std::to_string(value) + "  (" + std::to_string(least) + " to " + std::to_string(most) + ", step " +
           std::to_string(step) + ")";
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

int RunVoices(const ConnectionOptions& connection) {
    DeviceSession session(connection);
    session.Open();
    const host::DriverLibrary& driver = session.driver();
    std::cout << std::left << std::setw(12) << "voice" << std::setw(8) << "speed" << std::setw(8) << "volume"
              << "pitch\n";
    for (const std::string& voice : driver.Voices()) {
        std::cout << std::setw(12) << voice << std::setw(8) << driver.Call<Entry::GetVoiceSpeed>(voice.c_str())
                  << std::setw(8) << driver.Call<Entry::GetVoiceVolume>(voice.c_str())
                  << driver.Call<Entry::GetVoicePitch>(voice.c_str()) << '\n';
    }
    return static_cast<int>(ExitCode::Success);
}

int RunLanguages(const ConnectionOptions& connection) {
    DeviceSession session(connection);
    session.Open();
    for (const std::string& language : session.driver().Languages()) std::cout << language << '\n';
    return static_cast<int>(ExitCode::Success);
}

int RunInfo(const ConnectionOptions& connection) {
    DeviceSession session(connection);
    // The values are there without a device too: the driver sets them
    // before it opens the port.
    const bool device = !connection.port.empty() || !host::FindEmulator().empty();
    if (device) {
        session.Open();
    } else {
        session.LoadValuesWithoutDevice();
    }
    const host::DriverLibrary& driver = session.driver();
    const std::string settingsFile = SettingsFilePathFor(session.libraryPath());
    Row("library", session.libraryPath());
    Row("interface version", Hex(driver.Call<Entry::GetInterfaceVersion>()));
    Row("synthesizer", driver.Text<Entry::GetSynthName>());
    Row("port", device ? session.portDescription() + (session.emulator() ? "  (the emulator)" : "")
                       : "none: give --port to see the synthesizer's voices and languages");
    Row("settings file", settingsFile + (FileExists(settingsFile) ? "  (read)" : "  (not found: built-in defaults)"));
    Row("speed", Range(driver.Call<Entry::GetSpeed>(), driver.Call<Entry::GetMinSpeed>(),
                       driver.Call<Entry::GetMaxSpeed>(), driver.Call<Entry::GetSpeedIncrease>()));
    Row("pitch", Range(driver.Call<Entry::GetPitch>(), driver.Call<Entry::GetMinPitch>(),
                       driver.Call<Entry::GetMaxPitch>(), driver.Call<Entry::GetPitchIncrease>()));
    Row("volume", Range(driver.Call<Entry::GetVolume>(), driver.Call<Entry::GetMinVolume>(),
                        driver.Call<Entry::GetMaxVolume>(), driver.Call<Entry::GetVolumeIncrease>()));
    const std::string voice = driver.Text<Entry::GetVoiceName>();
    const std::string language = driver.Text<Entry::GetLanguage>();
    Row("voice", voice + (device && driver.VoiceCommand(voice).empty() ? "  (the synthesizer has no such voice)" : ""));
    Row("language",
        language + (device && driver.LanguageCommand(language).empty() ? "  (not one of the synthesizer's languages)" : ""));
    Row("punctuation", std::to_string(driver.Call<Entry::GetPunctuation>()));
    Row("upper-case pitch", std::to_string(driver.Call<Entry::GetUpperCasePitchIncrement>()));
    Row("MinWordsInClause", std::to_string(driver.Call<Entry::GetMinWordsInClause>()));
    Row("MaxWordsInClause", std::to_string(driver.Call<Entry::GetMaxWordsInClause>()));
    Row("MaxIndexDiff", std::to_string(driver.Call<Entry::GetMaxIndexDiff>()));
    Row("WordsCapacity", std::to_string(driver.Call<Entry::GetWordsCapacity>()));
    Row("WordsForceSpeak", std::to_string(driver.Call<Entry::GetWordsForceSpeak>()));
    Row("WordsAverageLength", std::to_string(driver.Call<Entry::GetWordsAverageLength>()));
    if (device) {
        Row("voices", JoinedNames(driver.Voices()));
        Row("languages", JoinedNames(driver.Languages()));
    }
    std::cout << std::flush;
    return static_cast<int>(ExitCode::Success);
}

Command DeclareVoices(CLI::App& program) {
    return {program.add_subcommand("voices", "List the synthesizer's voices"), RunVoices};
}

Command DeclareLanguages(CLI::App& program) {
    return {program.add_subcommand("languages", "List the synthesizer's languages"), RunLanguages};
}

Command DeclareInfo(CLI::App& program) {
    return {program.add_subcommand("info", "Show the library, its settings file and the values in force"), RunInfo};
}

}  // namespace cli
