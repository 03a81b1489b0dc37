#include "driver/driver_synthesizer.h"

#include "driver/reached_index.h"

namespace host {

namespace {

// The driver's ranges are unsigned; the levels that speech-dispatcher's
// values are mapped onto lie well within 32 signed bits.
template <typename Value>
Range RangeOf(Value min, Value max) {
    return {static_cast<int32_t>(min), static_cast<int32_t>(max)};
}

}  // namespace

Result<void> DriverSynthesizer::Load(const std::string& libraryPath) {
    return library_.Load(libraryPath);
}

int32_t DriverSynthesizer::Open(const std::string& portDescription) {
    library_.SetIndexCallback(&RecordReachedIndex, 0);
    return library_.OpenSession(portDescription);
}

void DriverSynthesizer::Close() { library_.Close(); }

DeviceProfile DriverSynthesizer::Profile() {
    DeviceProfile profile;
    for (const std::string& name : library_.Voices()) {
        VoiceDefaults voice{name};
        voice.speed = library_.Call<Entry::GetVoiceSpeed>(name.c_str());
        voice.pitch = library_.Call<Entry::GetVoicePitch>(name.c_str());
        voice.volume = library_.Call<Entry::GetVoiceVolume>(name.c_str());
        profile.voices.push_back(voice);
    }
    profile.languages = library_.Languages();
    profile.speed = RangeOf(library_.Call<Entry::GetMinSpeed>(), library_.Call<Entry::GetMaxSpeed>());
    profile.pitch = RangeOf(library_.Call<Entry::GetMinPitch>(), library_.Call<Entry::GetMaxPitch>());
    profile.volume = RangeOf(library_.Call<Entry::GetMinVolume>(), library_.Call<Entry::GetMaxVolume>());
    profile.upperCasePitchIncrement = library_.Call<Entry::GetUpperCasePitchIncrement>();
    profile.defaults = {library_.Text<Entry::GetVoiceName>(), library_.Text<Entry::GetLanguage>(),
                        library_.Call<Entry::GetSpeed>(), library_.Call<Entry::GetPitch>(),
                        library_.Call<Entry::GetVolume>()};
    return profile;
}

void DriverSynthesizer::Speak(const std::string& text) { library_.Speak(text); }

void DriverSynthesizer::StopSpeech() { library_.StopSpeech(); }

std::optional<int32_t> DriverSynthesizer::QueryReachedIndex() { return host::QueryReachedIndex(library_); }

std::string DriverSynthesizer::IndexCommand(uint16_t number) { return library_.IndexCommand(number); }
std::string DriverSynthesizer::SpeedCommand(int32_t speed) { return library_.SpeedCommand(static_cast<uint32_t>(speed)); }
std::string DriverSynthesizer::PitchCommand(int32_t pitch) { return library_.PitchCommand(static_cast<uint32_t>(pitch)); }
std::string DriverSynthesizer::VolumeCommand(int32_t volume) {
    return library_.VolumeCommand(static_cast<uint32_t>(volume));
}
std::string DriverSynthesizer::VoiceCommand(const std::string& voice) { return library_.VoiceCommand(voice); }
std::string DriverSynthesizer::LanguageCommand(const std::string& language) {
    return library_.LanguageCommand(language);
}
std::string DriverSynthesizer::FlushCommand() { return library_.Text<Entry::FlushCommand>(); }

}  // namespace host
