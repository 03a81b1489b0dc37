// The engine object SAPI makes from the voice token's class: ISpTTSEngine
// to speak, ISpObjectWithToken to be given its token (when it reads the
// port the user set). No C++ exception leaves a method.
#pragma once

#include <windows.h>

#include <atomic>

#include "device_session.h"
#include "tts_engine_interfaces.h"

namespace sapi {

class VoiceEngine final : public ISpTTSEngine, public ISpObjectWithToken {
public:
    VoiceEngine();
    ~VoiceEngine();
    VoiceEngine(const VoiceEngine&) = delete;
    VoiceEngine& operator=(const VoiceEngine&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Speak(DWORD flags, REFGUID formatId, const WAVEFORMATEX* format,
                                    const SPVTEXTFRAG* fragments, ISpTTSEngineSite* site) override;
    HRESULT STDMETHODCALLTYPE GetOutputFormat(const GUID* targetFormatId, const WAVEFORMATEX* targetFormat,
                                              GUID* formatId, WAVEFORMATEX** format) override;

    HRESULT STDMETHODCALLTYPE SetObjectToken(ISpObjectToken* token) override;
    HRESULT STDMETHODCALLTYPE GetObjectToken(ISpObjectToken** token) override;

private:
    std::atomic<ULONG> references_{1};
    ISpObjectToken* token_ = nullptr;
    DeviceSession session_;
};

}  // namespace sapi
