#include "class_factory.h"

#include "module_state.h"
#include "voice_engine.h"

namespace sapi {

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The class object lives as long as the DLL; only locks keep the DLL.
ULONG STDMETHODCALLTYPE ClassFactory::AddRef() { return 2; }
ULONG STDMETHODCALLTYPE ClassFactory::Release() { return 1; }

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    try {
        VoiceEngine* engine = new VoiceEngine();
        const HRESULT result = engine->QueryInterface(iid, object);
        engine->Release();  // the caller's reference, if any, keeps it
        return result;
    } catch (...) {
        return E_OUTOFMEMORY;  // all that making one can throw
    }
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock) {
    if (lock) {
        HoldModule();
    } else {
        ReleaseModule();
    }
    return S_OK;
}

}  // namespace sapi
