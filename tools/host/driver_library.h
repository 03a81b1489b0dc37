// A host's view of the driver: loads the library, takes the driver object
// from its first export and calls operations by their position in the
// object's table. Used by the command-line host, the speech-dispatcher module
// and the tests that go through the exports; it shares nothing with the
// library's sources, as a third-party host would not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(__i386__)
#define DRIVER_METHOD __attribute__((thiscall))
#else  // one calling convention: the object is the first argument
#define DRIVER_METHOD
#endif

namespace host {

using IndexCallback = int32_t (*)(int32_t userValue, int32_t indexNumber);

// Entry numbers of the operation table, counted from 1 as the contract does.
enum class Entry : int {
    GetSpeed = 1, GetVolume, GetPitch, GetPunctuation, GetUpperCasePitchIncrement, GetVoiceName, GetLanguage,
    GetMaxSpeed, GetMinSpeed, GetMaxPitch, GetMinPitch, GetMaxVolume, GetMinVolume, IndexCommand, VoiceCommand,
    SpeedCommand, PitchCommand, VolumeCommand, LanguageCommand, FlushCommand, GetSpeedIncrease, GetPitchIncrease,
    GetVolumeIncrease, GetMinWordsInClause, GetMaxWordsInClause, GetMaxIndexDiff, GetWordsForceSpeak,
    ReportZeroShort, GetWordsAverageLength, Speak, StopSpeech, SendUpperQ, SendLowerQ, SetIndexCallback,
    QueryIndexPosition, EnumVoices, GetVoicePitch, GetVoiceVolume, GetVoiceSpeed, GetSynthName, Open, Close,
    ReportTrue, IgnoreThree, EnumLanguages, ReportValue119, SetOptionA, ReportTrueA, SetOptionB, ReportTrueB,
    ReportZeroArg, ReportZero, ReadSettings, ReportZeroArgB, InitRanges, BuildVoiceTable, Destroy,
    GetWordsCapacity, GetInterfaceVersion, NotifyIndex, QueryLanguages,
};

constexpr uint32_t kInterfaceVersion = 0x03200000;
// What Open returns when the port cannot be opened or set up.
constexpr int32_t kPortNotOpened = 143;

// One loaded driver library. Not copyable; unloading happens on destruction
// (or Unload), which runs the driver object's destructor.
class DriverLibrary {
public:
    DriverLibrary() = default;
    ~DriverLibrary() { Unload(); }
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // Loads the library and takes the driver object. False with error() set
    // when the file cannot be loaded, lacks the exports or reports another
    // interface version.
    bool Load(const std::string& path);
    void Unload();
    bool loaded() const { return object_ != nullptr; }
    // The driver object: one per library loaded into a process, however
    // many times or by whichever path it was loaded.
    const void* object() const { return object_; }
    const std::string& error() const { return error_; }
    // The version the second export reports.
    uint32_t ExportedVersion() const;

    // Calls entry `entry` with the given arguments and result type.
    template <typename Result, typename... Args>
    Result Call(Entry entry, Args... args) const {
        using Function = Result(DRIVER_METHOD*)(void*, Args...);
        auto function = reinterpret_cast<Function>(table()[static_cast<int>(entry) - 1]);
        return function(object_, args...);
    }

    // The operations a host uses most, with their contract types.
    int32_t Open(const std::string& portDescription) const {
        return Call<int32_t>(Entry::Open, uint32_t{0}, portDescription.c_str(), uint32_t{0}, uint32_t{0});
    }
    int32_t Close() const { return Call<int32_t>(Entry::Close); }
    int32_t Speak(const std::string& text) const { return Call<int32_t>(Entry::Speak, text.c_str()); }
    int32_t StopSpeech() const { return Call<int32_t>(Entry::StopSpeech); }
    int32_t QueryIndexPosition() const { return Call<int32_t>(Entry::QueryIndexPosition); }
    int32_t SetIndexCallback(IndexCallback callback, int32_t userValue) const {
        return Call<int32_t>(Entry::SetIndexCallback, callback, userValue);
    }
    // A text result, copied at once (the driver reuses its buffers).
    std::string Text(Entry entry) const { return Copy(Call<const char*>(entry)); }
    std::string IndexCommand(uint32_t index) const { return Copy(Call<const char*>(Entry::IndexCommand, index)); }
    std::string SpeedCommand(uint32_t value) const { return Copy(Call<const char*>(Entry::SpeedCommand, value)); }
    std::string PitchCommand(uint32_t value) const { return Copy(Call<const char*>(Entry::PitchCommand, value)); }
    std::string VolumeCommand(uint32_t value) const { return Copy(Call<const char*>(Entry::VolumeCommand, value)); }
    std::string VoiceCommand(const std::string& name) const {
        return Copy(Call<const char*>(Entry::VoiceCommand, name.c_str()));
    }
    std::string LanguageCommand(const std::string& name) const {
        return Copy(Call<const char*>(Entry::LanguageCommand, name.c_str()));
    }
    std::vector<std::string> Voices() const { return List(Entry::EnumVoices); }
    std::vector<std::string> Languages() const { return List(Entry::EnumLanguages); }

private:
    void* const* table() const { return *static_cast<void* const* const*>(object_); }
    static std::string Copy(const char* text) { return text != nullptr ? std::string(text) : std::string(); }
    std::vector<std::string> List(Entry entry) const;

    void* library_ = nullptr;
    void* object_ = nullptr;
    std::string error_;
};

}  // namespace host
