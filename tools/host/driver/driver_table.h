// The driver's table as a host calls it: each entry's result and argument
// types, listed once, as the driver object declares them. DriverLibrary's
// Call<Entry::X>(...) takes its types from here, so no call site picks a
// width or a sign: a 16-bit result is read as 16 bits (on 32-bit Windows
// the rest of the register is whatever the driver left there).
#pragma once

#include <cstdint>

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

constexpr int kEntryCount = 61;

template <typename R, typename... A>
struct Signature {
    using Result = R;
    using Function = R(DRIVER_METHOD*)(void* object, A...);
};

// An entry's signature; only the entries listed below have one.
template <Entry E>
struct EntrySignature;

#define HOST_ENTRY(name, ...) \
    template <>               \
    struct EntrySignature<Entry::name> : Signature<__VA_ARGS__> {}

using Text = const char*;
using NameList = const char**;

HOST_ENTRY(GetSpeed, int32_t);
HOST_ENTRY(GetVolume, int32_t);
HOST_ENTRY(GetPitch, uint16_t);
HOST_ENTRY(GetPunctuation, uint16_t);
HOST_ENTRY(GetUpperCasePitchIncrement, uint16_t);
HOST_ENTRY(GetVoiceName, Text);
HOST_ENTRY(GetLanguage, Text);
HOST_ENTRY(GetMaxSpeed, uint32_t);
HOST_ENTRY(GetMinSpeed, uint32_t);
HOST_ENTRY(GetMaxPitch, uint16_t);
HOST_ENTRY(GetMinPitch, uint16_t);
HOST_ENTRY(GetMaxVolume, uint32_t);
HOST_ENTRY(GetMinVolume, uint32_t);
// The builders read the low 16 bits of an index number or a pitch.
HOST_ENTRY(IndexCommand, Text, uint32_t);
HOST_ENTRY(VoiceCommand, Text, Text);
HOST_ENTRY(SpeedCommand, Text, uint32_t);
HOST_ENTRY(PitchCommand, Text, uint32_t);
HOST_ENTRY(VolumeCommand, Text, uint32_t);
HOST_ENTRY(LanguageCommand, Text, Text);
HOST_ENTRY(FlushCommand, Text);
HOST_ENTRY(GetSpeedIncrease, uint32_t);
HOST_ENTRY(GetPitchIncrease, uint16_t);
HOST_ENTRY(GetVolumeIncrease, uint32_t);
HOST_ENTRY(GetMinWordsInClause, int32_t);
HOST_ENTRY(GetMaxWordsInClause, int32_t);
HOST_ENTRY(GetMaxIndexDiff, int32_t);
HOST_ENTRY(GetWordsForceSpeak, uint16_t);
HOST_ENTRY(ReportZeroShort, uint16_t);
HOST_ENTRY(GetWordsAverageLength, uint16_t);
HOST_ENTRY(Speak, int32_t, Text);
HOST_ENTRY(StopSpeech, int32_t);
HOST_ENTRY(SendUpperQ, int32_t);
HOST_ENTRY(SendLowerQ, int32_t);
HOST_ENTRY(SetIndexCallback, int32_t, IndexCallback, int32_t);
HOST_ENTRY(QueryIndexPosition, int32_t);
// The list, a value the driver ignores, and where the count goes.
HOST_ENTRY(EnumVoices, int32_t, NameList, uint32_t, uint16_t*);
// -1 (as 16 bits) for a name that fits no voice.
HOST_ENTRY(GetVoicePitch, int16_t, Text);
HOST_ENTRY(GetVoiceVolume, int32_t, Text);
HOST_ENTRY(GetVoiceSpeed, int32_t, Text);
HOST_ENTRY(GetSynthName, Text);
// Only the port description is read.
HOST_ENTRY(Open, int32_t, uint32_t, Text, uint32_t, uint32_t);
HOST_ENTRY(Close, int32_t);
HOST_ENTRY(ReportTrue, int32_t);
HOST_ENTRY(IgnoreThree, void, uint32_t, uint32_t, uint32_t);
HOST_ENTRY(EnumLanguages, int32_t, NameList, uint32_t, uint16_t*);
HOST_ENTRY(ReportValue119, int32_t, uint32_t);
HOST_ENTRY(SetOptionA, void, int32_t);
HOST_ENTRY(ReportTrueA, int32_t);
HOST_ENTRY(SetOptionB, void, int32_t);
HOST_ENTRY(ReportTrueB, int32_t);
HOST_ENTRY(ReportZeroArg, int32_t, uint32_t);
HOST_ENTRY(ReportZero, int32_t);
HOST_ENTRY(ReadSettings, int32_t, Text);
HOST_ENTRY(ReportZeroArgB, int32_t, uint32_t);
HOST_ENTRY(InitRanges, int32_t);
HOST_ENTRY(BuildVoiceTable, int32_t);
HOST_ENTRY(Destroy, void*, uint32_t);
HOST_ENTRY(GetWordsCapacity, uint16_t);
HOST_ENTRY(GetInterfaceVersion, uint32_t);
HOST_ENTRY(NotifyIndex, int32_t, int32_t);
HOST_ENTRY(QueryLanguages, int32_t);

#undef HOST_ENTRY

template <Entry E>
using EntryResult = typename EntrySignature<E>::Result;

}  // namespace host
