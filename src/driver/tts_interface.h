// The driver object's base class: its fields and the first 60 entries of the
// operation table that the host calls by position.
//
// The order of the virtual functions below is the binary contract with the
// host; never reorder, insert or remove one. On 32-bit Windows the compiler
// gives member functions __thiscall (this in ECX, callee pops), which is what
// hosts expect. The destructor's table entry is Destroy, an ordinary virtual
// function taking one 32-bit value: a C++ virtual destructor would take two
// entries and shift everything after it.
#pragma once

#include <cstdint>

#include "driver/voice_slot.h"
#include "platform/path_size.h"

// The host's index callback: user value first, then the index number.
using IndexCallback = int32_t (*)(int32_t userValue, int32_t indexNumber);

constexpr uint32_t kInterfaceVersion = 0x03200000;
constexpr int kVoiceSlotCount = 50;
constexpr int kLanguageSlotCount = 50;
constexpr int kCommandBufferSize = 200;
// The library's whole path, up to the longest the system opens; the settings
// file's path may have four characters more (".TVS" after a name without an
// extension), and then reads as a missing file.
constexpr uint32_t kModulePathSize = platform::kPathSize;
constexpr uint32_t kSettingsPathSize = kModulePathSize + 4;

// The object as the host's table reaches it. The optimiser can no longer tell
// the class of the result, so a call through it reads its entry from the
// table that the object's first word points to, which a host may have
// replaced by a copy of its own to watch or wrap entries. One operation calls
// another this way.
template <typename Object>
Object* ThroughTable(Object* object) noexcept {
    asm("" : "+r"(object));
    return object;
}

class TTSInterface {
public:
    virtual int32_t GetSpeed() noexcept;                                    //  1
    virtual int32_t GetVolume() noexcept;                                   //  2
    virtual uint16_t GetPitch() noexcept;                                   //  3
    virtual uint16_t GetPunctuation() noexcept;                             //  4
    virtual uint16_t GetUpperCasePitchIncrement() noexcept;                 //  5
    virtual const char* GetVoiceName() noexcept;                            //  6
    virtual const char* GetLanguage() noexcept;                             //  7
    virtual uint32_t GetMaxSpeed() noexcept;                                //  8
    virtual uint32_t GetMinSpeed() noexcept;                                //  9
    virtual uint16_t GetMaxPitch() noexcept;                                // 10
    virtual uint16_t GetMinPitch() noexcept;                                // 11
    virtual uint32_t GetMaxVolume() noexcept;                               // 12
    virtual uint32_t GetMinVolume() noexcept;                               // 13
    virtual const char* IndexCommand(uint32_t indexNumber) noexcept = 0;    // 14
    virtual const char* VoiceCommand(const char* voiceName) noexcept = 0;   // 15
    virtual const char* SpeedCommand(uint32_t speed) noexcept = 0;          // 16
    virtual const char* PitchCommand(uint32_t pitch) noexcept = 0;          // 17
    virtual const char* VolumeCommand(uint32_t volume) noexcept = 0;        // 18
    virtual const char* LanguageCommand(const char* languageName) noexcept; // 19
    virtual const char* FlushCommand() noexcept = 0;                        // 20
    virtual uint32_t GetSpeedIncrease() noexcept;                           // 21
    virtual uint16_t GetPitchIncrease() noexcept;                           // 22
    virtual uint32_t GetVolumeIncrease() noexcept;                          // 23
    virtual int32_t GetMinWordsInClause() noexcept;                         // 24
    virtual int32_t GetMaxWordsInClause() noexcept;                         // 25
    virtual int32_t GetMaxIndexDiff() noexcept;                             // 26
    virtual uint16_t GetWordsForceSpeak() noexcept;                         // 27
    virtual uint16_t ReportZeroShort() noexcept;                            // 28
    virtual uint16_t GetWordsAverageLength() noexcept;                      // 29
    virtual int32_t Speak(const char* text) noexcept = 0;                   // 30
    virtual int32_t StopSpeech() noexcept = 0;                              // 31
    virtual int32_t SendUpperQ() noexcept = 0;                              // 32
    virtual int32_t SendLowerQ() noexcept = 0;                              // 33
    virtual int32_t SetIndexCallback(IndexCallback callback, int32_t userValue) noexcept;  // 34
    virtual int32_t QueryIndexPosition() noexcept;                                         // 35
    virtual int32_t EnumVoices(const char** list, uint32_t unused, uint16_t* count) noexcept;  // 36
    virtual int16_t GetVoicePitch(const char* voiceName) noexcept;          // 37
    virtual int32_t GetVoiceVolume(const char* voiceName) noexcept;         // 38
    virtual int32_t GetVoiceSpeed(const char* voiceName) noexcept;          // 39
    virtual const char* GetSynthName() noexcept;                            // 40
    virtual int32_t Open(uint32_t unused1, const char* portDescription, uint32_t unused3,
                         uint32_t unused4) noexcept = 0;                    // 41
    virtual int32_t Close() noexcept;                                       // 42
    virtual int32_t ReportTrue() noexcept;                                  // 43
    virtual void IgnoreThree(uint32_t, uint32_t, uint32_t) noexcept;        // 44
    virtual int32_t EnumLanguages(const char** list, uint32_t unused, uint16_t* count) noexcept;  // 45
    virtual int32_t ReportValue119(uint32_t) noexcept;                      // 46
    virtual void SetOptionA(int32_t value) noexcept;                        // 47
    virtual int32_t ReportTrueA() noexcept;                                 // 48
    virtual void SetOptionB(int32_t value) noexcept;                        // 49
    virtual int32_t ReportTrueB() noexcept;                                 // 50
    virtual int32_t ReportZeroArg(uint32_t) noexcept;                       // 51
    virtual int32_t ReportZero() noexcept;                                  // 52
    virtual int32_t ReadSettings(const char* path) noexcept;                // 53
    virtual int32_t ReportZeroArgB(uint32_t) noexcept;                      // 54
    virtual int32_t InitRanges() noexcept = 0;                              // 55
    virtual int32_t BuildVoiceTable() noexcept = 0;                         // 56
    virtual TTSInterface* Destroy(uint32_t flags) noexcept;                 // 57
    virtual uint16_t GetWordsCapacity() noexcept;                           // 58
    virtual uint32_t GetInterfaceVersion() noexcept;                        // 59
    virtual int32_t NotifyIndex(int32_t indexNumber) noexcept;              // 60

    // Fields, in the order the host's view of the object has them.
    uint32_t maxVolume;
    uint32_t maxSpeed;
    uint16_t maxPitch;
    uint32_t minVolume;
    uint32_t minSpeed;
    uint16_t minPitch;
    uint16_t speedIncrease;
    uint16_t volumeIncrease;
    uint16_t pitchIncrease;
    int32_t volume;
    int32_t speed;
    int32_t pitch;
    uint16_t punctuation;
    uint16_t upperCasePitchIncrement;
    char voiceName[128];
    char language[128];
    VoiceSlot voices[kVoiceSlotCount];
    int32_t useInternalVoices;
    char languages[kLanguageSlotCount][128];
    int32_t languageCount;
    char synthName[128];
    int32_t minWordsInClause;
    int32_t maxWordsInClause;
    int32_t maxIndexDiff;
    uint16_t wordsCapacity;
    uint16_t wordsForceSpeak;
    uint16_t wordsAverageLength;
    IndexCallback indexCallback;
    int32_t indexCallbackData;
    char modulePath[kModulePathSize];
    int32_t optionA;
    int32_t optionB;
    char commandBuffer[kCommandBufferSize];

    // Steps of the driver's operations, not entries of the table.

    // The settings file's path: modulePath with its file name's extension
    // replaced by ".TVS".
    void SettingsFilePath(char (&path)[kSettingsPathSize]) const noexcept;
    // The values Open gives the settings-backed fields before reading the file.
    void SetOpenDefaults() noexcept;
    // The first slot in use whose name begins with voiceName, ignoring case;
    // null when none does or voiceName is null.
    const VoiceSlot* FindVoiceSlot(const char* voiceName) const noexcept;

protected:
    TTSInterface() noexcept;
    // Not virtual on purpose: the table's destructor entry is Destroy.
    ~TTSInterface() = default;
    TTSInterface(const TTSInterface&) = delete;
    TTSInterface& operator=(const TTSInterface&) = delete;

    // Writes text into commandBuffer, cut to fit, and returns commandBuffer.
    const char* SetCommand(const char* text) noexcept;
};
