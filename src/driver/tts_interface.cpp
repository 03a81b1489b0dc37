// The base class's own entries: field getters, fixed results, the index
// callback and the shared result buffers.
#include "driver/tts_interface.h"

#include <cstring>

#include "driver/index_callback_call.h"
#include "driver/shared_data.h"

namespace {
// All three text getters share this one buffer, so a result lasts only until the next of them is
// called: GetLanguage overwrites what GetVoiceName returned. A caller that needs both must copy
// the first.
const char* ReturnText(const char* field) noexcept {
    std::strcpy(stringReturnBuffer, field);  // every source field holds at most 128 bytes
    return stringReturnBuffer;
}
}  // namespace

TTSInterface::TTSInterface() noexcept {
    indexCallback = nullptr;
    indexCallbackData = 0;
    // Stays empty until AttachModule writes the library's path, which it does through
    // driverInstance and so needs this constructor to have run.
    modulePath[0] = '\0';
    languageCount = 0;
    optionA = 1;
    optionB = 1;
    // Published while the derived part is still unbuilt; a second object constructed later would
    // take over the pointer.
    driverInstance = this;
}

// Copies text into the object's one command buffer, cutting without notice whatever does not fit.
// The returned pointer is that buffer, so the next SetCommand replaces the command; text must be
// neither null nor a pointer into the buffer itself.
const char* TTSInterface::SetCommand(const char* text) noexcept {
    std::strncpy(commandBuffer, text, sizeof commandBuffer - 1);
    // strncpy writes no terminator when text fills the whole count, so the last byte is set here.
    commandBuffer[sizeof commandBuffer - 1] = '\0';
    return commandBuffer;
}

int32_t TTSInterface::GetSpeed() noexcept { return speed; }
int32_t TTSInterface::GetVolume() noexcept { return volume; }
// Keeps only the low 16 bits of the field: 65537 would come back as 1.
uint16_t TTSInterface::GetPitch() noexcept { return static_cast<uint16_t>(pitch); }
uint16_t TTSInterface::GetPunctuation() noexcept { return punctuation; }
uint16_t TTSInterface::GetUpperCasePitchIncrement() noexcept { return upperCasePitchIncrement; }
const char* TTSInterface::GetVoiceName() noexcept { return ReturnText(voiceName); }
const char* TTSInterface::GetLanguage() noexcept { return ReturnText(language); }
// The limits and increases are plain fields that TalvernTTS::InitRanges fills, for example speed 1
// to 9; the getters do not check that it has run.
uint32_t TTSInterface::GetMaxSpeed() noexcept { return maxSpeed; }
uint32_t TTSInterface::GetMinSpeed() noexcept { return minSpeed; }
uint16_t TTSInterface::GetMaxPitch() noexcept { return maxPitch; }
uint16_t TTSInterface::GetMinPitch() noexcept { return minPitch; }
uint32_t TTSInterface::GetMaxVolume() noexcept { return maxVolume; }
uint32_t TTSInterface::GetMinVolume() noexcept { return minVolume; }
// Null stands for no command here; TalvernTTS overrides this entry, as it does QueryIndexPosition
// and Close below, so its object answers with its own versions.
const char* TTSInterface::LanguageCommand(const char*) noexcept { return nullptr; }
uint32_t TTSInterface::GetSpeedIncrease() noexcept { return speedIncrease; }
uint16_t TTSInterface::GetPitchIncrease() noexcept { return pitchIncrease; }
uint32_t TTSInterface::GetVolumeIncrease() noexcept { return volumeIncrease; }
int32_t TTSInterface::GetMinWordsInClause() noexcept { return minWordsInClause; }
int32_t TTSInterface::GetMaxWordsInClause() noexcept { return maxWordsInClause; }
int32_t TTSInterface::GetMaxIndexDiff() noexcept { return maxIndexDiff; }
uint16_t TTSInterface::GetWordsForceSpeak() noexcept { return wordsForceSpeak; }
uint16_t TTSInterface::ReportZeroShort() noexcept { return 0; }
uint16_t TTSInterface::GetWordsAverageLength() noexcept { return wordsAverageLength; }

// Holds one callback at a time: a new registration replaces the earlier function and its user
// value together.
int32_t TTSInterface::SetIndexCallback(IndexCallback callback, int32_t userValue) noexcept {
    indexCallback = callback;  // null turns notification off
    indexCallbackData = userValue;
    return 0;
}

int32_t TTSInterface::QueryIndexPosition() noexcept { return 0; }
const char* TTSInterface::GetSynthName() noexcept { return ReturnText(synthName); }
int32_t TTSInterface::Close() noexcept { return 0; }
int32_t TTSInterface::ReportTrue() noexcept { return 1; }
void TTSInterface::IgnoreThree(uint32_t, uint32_t, uint32_t) noexcept {}
int32_t TTSInterface::ReportValue119(uint32_t) noexcept { return 119; }
// The value is stored as given, and ReportTrueA answers 1 whatever it is; option B works the same
// way.
void TTSInterface::SetOptionA(int32_t value) noexcept { optionA = value; }
int32_t TTSInterface::ReportTrueA() noexcept { return 1; }
void TTSInterface::SetOptionB(int32_t value) noexcept { optionB = value; }
int32_t TTSInterface::ReportTrueB() noexcept { return 1; }
int32_t TTSInterface::ReportZeroArg(uint32_t) noexcept { return 0; }
int32_t TTSInterface::ReportZero() noexcept { return 0; }
int32_t TTSInterface::ReportZeroArgB(uint32_t) noexcept { return 0; }

// The base destructor releases nothing. The object is static, so bit 0 of the
// flags, which would ask to free its storage, is ignored.
TTSInterface* TTSInterface::Destroy(uint32_t) noexcept { return this; }

uint16_t TTSInterface::GetWordsCapacity() noexcept { return wordsCapacity; }
// The exported GetTTSInterfaceVersion gets its answer from this entry.
uint32_t TTSInterface::GetInterfaceVersion() noexcept { return kInterfaceVersion; }

// Runs the callback on the calling thread and hands back its result unchanged. A return of 0 can
// therefore mean either that no callback is set or that the callback itself returned 0.
int32_t TTSInterface::NotifyIndex(int32_t indexNumber) noexcept {
    // CallIndexCallback jumps to the pointer without testing it, so null has to be stopped here.
    if (indexCallback == nullptr) return 0;
    return CallIndexCallback(indexCallback, indexCallbackData, indexNumber);
}
