// The engine side of SAPI 5 (the text-to-speech engine and the site SAPI
// gives it), declared from Microsoft's SAPI 5.3/5.4 reference: mingw-w64's
// sapi.h has the application side (tokens, events) but not these. Layouts,
// method order and identifiers are the documented ones; SAPI and the
// engine call each other through them.
#pragma once

#include <windows.h>

#include <sapi.h>

namespace sapi {

// The reference's SPVACTIONS: what a fragment asks of the engine.
enum SPVACTIONS {
    SPVA_Speak = 0,
    SPVA_Silence,
    SPVA_Pronounce,
    SPVA_Bookmark,
    SPVA_SpellOut,
    SPVA_Section,
    SPVA_ParseUnknownTag
};

// SPVESACTIONS: the bits ISpTTSEngineSite::GetActions returns.
enum SPVESACTIONS : DWORD {
    SPVES_CONTINUE = 0,
    SPVES_ABORT = 1 << 0,
    SPVES_SKIP = 1 << 1,
    SPVES_RATE = 1 << 2,
    SPVES_VOLUME = 1 << 3
};

// SPVSKIPTYPE: only sentences are skipped.
enum SPVSKIPTYPE { SPVST_SENTENCE = 1 << 0 };

// SPVLIMITS: the ranges of rate and volume.
constexpr long kMinRate = -10;
constexpr long kMaxRate = 10;
constexpr unsigned kMaxVolume = 100;

struct SPVPITCH {
    long MiddleAdj;  // -10 to 10, 0 the voice's own pitch
    long RangeAdj;
};

struct SPVCONTEXT {
    LPCWSTR pCategory;
    LPCWSTR pBefore;
    LPCWSTR pAfter;
};

struct SPVSTATE {
    SPVACTIONS eAction;
    LANGID LangID;
    WORD wReserved;
    long EmphAdj;
    long RateAdj;
    ULONG Volume;
    SPVPITCH PitchAdj;
    ULONG SilenceMSecs;
    SPPHONEID* pPhoneIds;
    SPPARTOFSPEECH ePartOfSpeech;
    SPVCONTEXT Context;
};

struct SPVTEXTFRAG {
    SPVTEXTFRAG* pNext;
    SPVSTATE State;
    LPCWSTR pTextStart;
    ULONG ulTextLen;
    ULONG ulTextSrcOffset;  // where the text starts in the caller's input, in characters
};

// Implemented by SAPI's voice: takes the audio and the events, and tells
// what the application asked for meanwhile.
struct ISpTTSEngineSite : public ISpEventSink {
    virtual DWORD STDMETHODCALLTYPE GetActions() = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(const void* pBuff, ULONG cb, ULONG* pcbWritten) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRate(long* pRateAdjust) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVolume(USHORT* pusVolume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSkipInfo(SPVSKIPTYPE* peType, long* plNumItems) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompleteSkip(long ulNumSkipped) = 0;
};

// Implemented by the engine.
struct ISpTTSEngine : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Speak(DWORD dwSpeakFlags, REFGUID rguidFormatId,
                                            const WAVEFORMATEX* pWaveFormatEx, const SPVTEXTFRAG* pTextFragList,
                                            ISpTTSEngineSite* pOutputSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputFormat(const GUID* pTargetFmtId,
                                                      const WAVEFORMATEX* pTargetWaveFormatEx,
                                                      GUID* pOutputFormatId,
                                                      WAVEFORMATEX** ppCoMemOutputWaveFormatEx) = 0;
};

constexpr IID IID_ISpTTSEngine = {0xa74d7c8e, 0x4cc5, 0x4f2f, {0xa6, 0xeb, 0x80, 0x4d, 0xee, 0x18, 0x50, 0x0e}};
constexpr IID IID_ISpTTSEngineSite = {0x9880499b, 0xcce9, 0x11d2, {0xb5, 0x03, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
// The output formats: wave audio described by a WAVEFORMATEX, or text.
constexpr GUID SPDFID_WaveFormatEx = {0xc31adbae, 0x527f, 0x4ff5, {0xa2, 0x30, 0xf6, 0x2b, 0xb6, 0x1f, 0xf7, 0x0c}};

// SAPI's failures, from its table of error codes.
constexpr HRESULT SPERR_UNINITIALIZED = static_cast<HRESULT>(0x80045001);
constexpr HRESULT SPERR_UNSUPPORTED_FORMAT = static_cast<HRESULT>(0x80045003);
constexpr HRESULT SPERR_DEVICE_BUSY = static_cast<HRESULT>(0x80045006);

}  // namespace sapi
