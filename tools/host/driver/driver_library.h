// A host's view of the driver: loads the library, takes the driver object
// from its first export and calls operations by their position in the
// object's table. Used by every host (the C interface's too) and the tests
// that go through the exports; it shares nothing with the library's
// sources, as a third-party host would not.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/result.h"
#include "driver/driver_table.h"

namespace host {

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

    // Loads the library and takes the driver object; fails when the file
    // cannot be loaded, lacks the exports or reports another interface
    // version.
    Result<void> Load(const std::string& path);
    void Unload();
    bool loaded() const { return object_ != nullptr; }
    // The driver object: one per library loaded into a process, however
    // many times or by whichever path it was loaded.
    const void* object() const { return object_; }

    // Calls an entry with the types that driver_table.h lists for it.
    template <Entry E, typename... Args>
    EntryResult<E> Call(Args&&... args) const {
        auto function = reinterpret_cast<typename EntrySignature<E>::Function>(table()[static_cast<int>(E) - 1]);
        return function(object_, std::forward<Args>(args)...);
    }

    // The operations a host uses most.
    int32_t Open(const std::string& portDescription) const {
        return Call<Entry::Open>(uint32_t{0}, portDescription.c_str(), uint32_t{0}, uint32_t{0});
    }
    // Open for a host's session, which starts from silence: an earlier host,
    // killed or gone, may have left the device speaking, and its text would
    // come before this one's.
    int32_t OpenSession(const std::string& portDescription) const {
        const int32_t result = Open(portDescription);
        if (result == 0) StopSpeech();
        return result;
    }
    int32_t Close() const { return Call<Entry::Close>(); }
    int32_t Speak(const std::string& text) const { return Call<Entry::Speak>(text.c_str()); }
    int32_t StopSpeech() const { return Call<Entry::StopSpeech>(); }
    int32_t QueryIndexPosition() const { return Call<Entry::QueryIndexPosition>(); }
    int32_t SetIndexCallback(IndexCallback callback, int32_t userValue) const {
        return Call<Entry::SetIndexCallback>(callback, userValue);
    }
    // A text result, copied at once (the driver reuses its buffers).
    template <Entry E, typename... Args>
    std::string Text(Args&&... args) const {
        static_assert(std::is_same_v<EntryResult<E>, const char*>, "not an entry with a text result");
        return Copy(Call<E>(std::forward<Args>(args)...));
    }
    std::string IndexCommand(uint32_t index) const { return Text<Entry::IndexCommand>(index); }
    std::string SpeedCommand(uint32_t value) const { return Text<Entry::SpeedCommand>(value); }
    std::string PitchCommand(uint32_t value) const { return Text<Entry::PitchCommand>(value); }
    std::string VolumeCommand(uint32_t value) const { return Text<Entry::VolumeCommand>(value); }
    std::string VoiceCommand(const std::string& name) const { return Text<Entry::VoiceCommand>(name.c_str()); }
    std::string LanguageCommand(const std::string& name) const { return Text<Entry::LanguageCommand>(name.c_str()); }
    std::vector<std::string> Voices() const { return List<Entry::EnumVoices>(); }
    std::vector<std::string> Languages() const { return List<Entry::EnumLanguages>(); }

private:
    void* const* table() const { return *static_cast<void* const* const*>(object_); }
    static std::string Copy(const char* text) { return text != nullptr ? std::string(text) : std::string(); }
    template <Entry E>
    std::vector<std::string> List() const;

    void* library_ = nullptr;
    void* object_ = nullptr;
};

}  // namespace host
