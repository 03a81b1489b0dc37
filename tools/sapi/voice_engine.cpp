#include "voice_engine.h"

#include <new>

#include "log.h"
#include "module_state.h"
#include "sapi_voice/voice_registry.h"
#include "sapi_voice/wide_string.h"
#include "speech_call.h"

namespace sapi {

namespace {

// The format the voice offers unless SAPI asks for another PCM one.
constexpr WAVEFORMATEX kOffered = {WAVE_FORMAT_PCM, 1, 16000, 32000, 2, 16, 0};

}  // namespace

VoiceEngine::VoiceEngine() { HoldModule(); }

VoiceEngine::~VoiceEngine() {
    if (token_ != nullptr) token_->Release();
    ReleaseModule();
}

HRESULT STDMETHODCALLTYPE VoiceEngine::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISpTTSEngine) {
        *object = static_cast<ISpTTSEngine*>(this);
    } else if (iid == __uuidof(ISpObjectWithToken)) {
        *object = static_cast<ISpObjectWithToken*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE VoiceEngine::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE VoiceEngine::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE VoiceEngine::Speak(DWORD, REFGUID formatId, const WAVEFORMATEX* format,
                                             const SPVTEXTFRAG* fragments, ISpTTSEngineSite* site) {
    if (site == nullptr) return E_POINTER;
    if (formatId != SPDFID_WaveFormatEx || format == nullptr || format->nAvgBytesPerSec == 0) {
        return SPERR_UNSUPPORTED_FORMAT;
    }
    if (token_ == nullptr) return SPERR_UNINITIALIZED;
    try {
        if (const HRESULT ready = session_.Ready(); FAILED(ready)) return ready;
        SpeechCall call(session_, *site, *format);
        session_.SetListener(&call);
        const HRESULT spoken = call.Run(fragments);
        session_.SetListener(nullptr);
        return spoken;
    } catch (const std::bad_alloc&) {
        session_.SetListener(nullptr);
        return E_OUTOFMEMORY;
    } catch (...) {
        session_.SetListener(nullptr);
        Log("Speak failed unexpectedly");
        return E_FAIL;
    }
}

HRESULT STDMETHODCALLTYPE VoiceEngine::GetOutputFormat(const GUID* targetFormatId, const WAVEFORMATEX* targetFormat,
                                                       GUID* formatId, WAVEFORMATEX** format) {
    if (formatId == nullptr || format == nullptr) return E_POINTER;
    const bool pcm = targetFormatId != nullptr && *targetFormatId == SPDFID_WaveFormatEx &&
                     targetFormat != nullptr && targetFormat->wFormatTag == WAVE_FORMAT_PCM &&
                     targetFormat->nBlockAlign > 0 && targetFormat->nAvgBytesPerSec > 0;
    auto* offered = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
    if (offered == nullptr) return E_OUTOFMEMORY;
    *offered = pcm ? *targetFormat : kOffered;
    offered->cbSize = 0;
    *formatId = SPDFID_WaveFormatEx;
    *format = offered;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoiceEngine::SetObjectToken(ISpObjectToken* token) {
    if (token == nullptr) return E_INVALIDARG;
    try {
        token->AddRef();
        if (token_ != nullptr) token_->Release();
        token_ = token;
        std::optional<std::string> port = host::sapi_voice::StoredPort();
        wchar_t* id = nullptr;
        const std::string name = SUCCEEDED(token->GetId(&id)) && id != nullptr ? host::sapi_voice::Narrow(id) : "";
        CoTaskMemFree(id);
        Log("voice " + name + ": " + (port ? "port " + *port : "no port set"));
        session_.SetPort(std::move(port));
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE VoiceEngine::GetObjectToken(ISpObjectToken** token) {
    if (token == nullptr) return E_POINTER;
    *token = token_;
    if (token_ == nullptr) return SPERR_UNINITIALIZED;
    token_->AddRef();
    return S_OK;
}

}  // namespace sapi
