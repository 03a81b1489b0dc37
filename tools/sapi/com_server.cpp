// The DLL's four COM exports and its entry point. regsvr32 calls the
// registration pair, COM the other two.
#include <windows.h>

#include <olectl.h>

#include "class_factory.h"
#include "engine_class.h"
#include "log.h"
#include "module_state.h"
#include "sapi_voice/voice_registry.h"
#include "sapi_voice/wide_string.h"

namespace {

sapi::ClassFactory g_factory;

// A failure of registration, told to regsvr32 and the log.
HRESULT Refused(const std::string& problem) {
    sapi::Log(problem);
    return SELFREG_E_CLASS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        sapi::SetModule(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (classId != sapi::kEngineClass) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return sapi::ModuleHeld() ? S_FALSE : S_OK; }

HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        const host::Result<void> registered = host::sapi_voice::RegisterVoice(host::sapi_voice::Narrow(sapi::ModulePath()));
        return registered ? S_OK : Refused(registered.problem().message);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDAPICALLTYPE DllUnregisterServer() {
    try {
        const host::Result<void> removed = host::sapi_voice::UnregisterVoice();
        return removed ? S_OK : Refused(removed.problem().message);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // extern "C"
