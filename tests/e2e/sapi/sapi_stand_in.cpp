/*
 * Builds the things a test passes to a SAPI engine, each step resting on the one before.
 * VoiceToken binds a token to the registered key, CreateEngine takes that token and reads the
 * engine's class from the same key through RegistryText, and OutputFormat asks the finished engine
 * for its wave format. FragmentList stands apart and needs no COM object. Failures come back as
 * null references, empty text or a zeroed format, so callers check each result.
 */
#include "sapi_stand_in.h"

namespace sapi_test {

namespace {

// SAPI's token object (sapi.dll's SpObjectToken).
constexpr CLSID kSpObjectToken = {0xef411752, 0x3736, 0x4cb4, {0x9c, 0x8c, 0x8e, 0xf4, 0xcc, 0xb5, 0x8e, 0xfe}};
// The key of kTokenPath without its root, which RegGetValueW takes as a separate handle; change
// both together.
const wchar_t* const kTokenKey = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\TALVERN";

}  // namespace

const wchar_t* const kTokenPath = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\TALVERN";

std::wstring RegistryText(const std::wstring& key, const wchar_t* name) {
    wchar_t value[512];
    // Counted in bytes, not characters. A value that does not fit in 512 characters with its
    // terminator fails the call and reads as empty.
    DWORD size = sizeof value;
    const std::wstring path = key.empty() ? kTokenKey : std::wstring(kTokenKey) + L"\\" + key;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return std::wstring();
    }
    return value;
}

Reference<ISpObjectToken> VoiceToken() {
    Reference<ISpObjectToken> token;
    // FALSE keeps SetId from creating the key, so an unregistered voice gives a null token.
    if (FAILED(CoCreateInstance(kSpObjectToken, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ISpObjectToken),
                                reinterpret_cast<void**>(token.out()))) ||
        FAILED(token->SetId(nullptr, kTokenPath, FALSE))) {
        return Reference<ISpObjectToken>();
    }
    return token;
}

Reference<sapi::ISpTTSEngine> CreateEngine(ISpObjectToken* token, HRESULT& failure) {
    Reference<sapi::ISpTTSEngine> engine;
    CLSID engineClass{};
    failure = CLSIDFromString(RegistryText(L"", L"CLSID").c_str(), &engineClass);
    if (FAILED(failure)) return engine;
    failure = CoCreateInstance(engineClass, nullptr, CLSCTX_INPROC_SERVER, sapi::IID_ISpTTSEngine,
                               reinterpret_cast<void**>(engine.out()));
    if (FAILED(failure)) return engine;
    Reference<ISpObjectWithToken> withToken;
    failure = engine->QueryInterface(__uuidof(ISpObjectWithToken), reinterpret_cast<void**>(withToken.out()));
    if (SUCCEEDED(failure)) failure = withToken->SetObjectToken(token);
    // The engine exists by now, so null is returned explicitly and the local reference releases
    // it; the earlier returns hand back a reference still null.
    if (FAILED(failure)) return Reference<sapi::ISpTTSEngine>();
    return engine;
}

WAVEFORMATEX OutputFormat(sapi::ISpTTSEngine& engine) {
    GUID format{};
    WAVEFORMATEX* offered = nullptr;
    WAVEFORMATEX agreed{};
    if (SUCCEEDED(engine.GetOutputFormat(&sapi::SPDFID_WaveFormatEx, nullptr, &format, &offered))) {
        // Copies the fixed structure only; extra bytes counted by cbSize go with the block, which
        // the caller has to free.
        agreed = *offered;
        CoTaskMemFree(offered);
    }
    return agreed;
}

FragmentList::FragmentList(const std::vector<FragmentSource>& sources) {
    // Offsets, because appending can move input_'s buffer; pointers are taken once the text is
    // complete. Texts "ab", "" and "cde" start at 0, 2 and 2.
    std::vector<size_t> starts;
    for (const FragmentSource& source : sources) {
        starts.push_back(input_.size());
        input_ += source.text;
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const FragmentSource& source = sources[i];
        sapi::SPVTEXTFRAG fragment{};
        fragment.State.eAction = source.action;
        fragment.State.LangID = source.language;
        fragment.State.RateAdj = source.rate;
        fragment.State.Volume = source.volume;
        fragment.State.PitchAdj.MiddleAdj = source.pitch;
        fragment.State.SilenceMSecs = source.silenceMs;
        fragment.pTextStart = input_.c_str() + starts[i];
        fragment.ulTextLen = static_cast<ULONG>(source.text.size());
        fragment.ulTextSrcOffset = static_cast<ULONG>(starts[i]);
        fragments_.push_back(fragment);
    }
    // Linked after the last push_back, since growth moves the elements. The last pNext stays null,
    // and an empty list skips the loop.
    for (size_t i = 0; i + 1 < fragments_.size(); ++i) fragments_[i].pNext = &fragments_[i + 1];
}

}  // namespace sapi_test
