// The driver's voice table, filled from the synthesizer's built-in voices.
#include <cstring>

#include "common/ascii.h"
#include "driver/talvern_tts.h"
#include "synth/built_in_voices.h"

// The last row of the built-in table only marks its end with an empty name and takes no slot,
// hence the - 1. BuildVoiceTable tests no bound as it fills the slots, so this check has to hold
// for it.
static_assert(sizeof builtInVoices / sizeof builtInVoices[0] - 1 <= kVoiceSlotCount,
              "every built-in voice needs a slot");

// Slots are tried in table order and the first match wins, so the order of the built-in rows
// decides when a name fits several of them.
const VoiceSlot* TTSInterface::FindVoiceSlot(const char* voiceName) const noexcept {
    if (voiceName == nullptr) return nullptr;  // no name: as an unknown one
    for (const VoiceSlot& slot : voices) {
        if (slot.inUse != 0 && ascii::StartsWithIgnoringCase(slot.name, voiceName)) return &slot;
    }
    return nullptr;
}

// Slots beyond the last built-in row keep what they held, inUse included. A second call writes the
// same slots again.
int32_t TalvernTTS::BuildVoiceTable() noexcept {
    VoiceSlot* slot = voices;
    for (const BuiltInVoice* row = builtInVoices; row->name[0] != '\0'; ++row, ++slot) {
        std::strcpy(slot->synthName, synthName);
        std::strcpy(slot->name, row->name);
        std::strcpy(slot->command, row->command);
        slot->pitch = row->pitch;
        slot->speed = row->speed;
        slot->volume = row->volume;
        slot->inUse = 1;
    }
    return 0;
}

// An unknown or null name still goes through SetCommand, so the caller gets its result in either
// case.
const char* TalvernTTS::VoiceCommand(const char* voiceNameText) noexcept {
    const VoiceSlot* slot = FindVoiceSlot(voiceNameText);
    return SetCommand(slot != nullptr ? slot->command : "");
}

// count doubles as the index of the next free element of list, so it starts at 0 and unused slots
// leave no gaps. The caller's list needs room for every slot in use; it receives pointers to the
// slots' names, not copies.
int32_t TTSInterface::EnumVoices(const char** list, uint32_t, uint16_t* count) noexcept {
    *count = 0;
    for (const VoiceSlot& slot : voices) {
        if (slot.inUse != 0) list[(*count)++] = slot.name;
    }
    return 0;
}

// -1 means that no slot matched the name, as in the two getters below.
int16_t TTSInterface::GetVoicePitch(const char* voiceNameText) noexcept {
    const VoiceSlot* slot = FindVoiceSlot(voiceNameText);
    return slot != nullptr ? slot->pitch : int16_t{-1};
}

int32_t TTSInterface::GetVoiceVolume(const char* voiceNameText) noexcept {
    const VoiceSlot* slot = FindVoiceSlot(voiceNameText);
    return slot != nullptr ? slot->volume : -1;
}

int32_t TTSInterface::GetVoiceSpeed(const char* voiceNameText) noexcept {
    const VoiceSlot* slot = FindVoiceSlot(voiceNameText);
    return slot != nullptr ? slot->speed : -1;
}
