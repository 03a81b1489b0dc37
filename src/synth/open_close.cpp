// Bringing the link to the synthesizer up and down.
#include <cstring>
#include <new>

#include "driver/talvern_tts.h"
#include "serial/comm_port.h"
#include "synth/device_strings.h"

namespace {
constexpr int32_t kPortNotOpened = 143;
}  // namespace

int32_t TalvernTTS::Open(uint32_t, const char* portDescription, uint32_t, uint32_t) noexcept {
    SetOpenDefaults();
    std::strcpy(synthName, "TALVERN");
    for (VoiceSlot& slot : voices) slot.inUse = 0;
    TalvernTTS* const table = ThroughTable(this);
    table->InitRanges();
    char path[kSettingsPathSize];
    SettingsFilePath(path);
    if (int32_t result = table->ReadSettings(path); result != 0) return result;
    useInternalVoices = 1;

    // An open port keeps its line; the description is then ignored.
    if (port == nullptr) {
        port = new (std::nothrow) CommPort;
        if (port == nullptr) return kPortNotOpened;
        if (portDescription == nullptr || port->Open(portDescription) == 0) {
            delete port;
            port = nullptr;
            return kPortNotOpened;
        }
        port->EnableLineControl();
    }

    port->Write(device::kReset, sizeof device::kReset - 1);  // unchanged, not through the table
    if (int32_t result = table->BuildVoiceTable(); result != 0) {
        delete port;
        port = nullptr;
        return result;
    }
    if (table->QueryLanguages() != 0) table->QueryLanguages();
    return 0;
}

int32_t TalvernTTS::Close() noexcept {
    if (port != nullptr) {
        port->Close();
        delete port;
        port = nullptr;
    }
    return TTSInterface::Close();
}
