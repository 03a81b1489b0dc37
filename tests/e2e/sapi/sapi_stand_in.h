// What SAPI does before and around a Speak, done by the test: the voice's
// token (SAPI's own token object, which Wine has, on the registered key),
// the engine made from the class the token names and given the token, the
// output format agreed, and the fragment list SAPI would parse from XML.
#pragma once

#include <windows.h>

#include <sapi.h>

#include <string>
#include <utility>
#include <vector>

#include "tts_engine_interfaces.h"

namespace sapi_test {

// One COM reference, released at the end.
template <typename T>
class Reference {
public:
    Reference() = default;
    explicit Reference(T* object) : object_(object) {}
    ~Reference() {
        if (object_ != nullptr) object_->Release();
    }
    Reference(Reference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Reference& operator=(Reference&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    T* operator->() const { return object_; }
    T* get() const { return object_; }
    T** out() { return &object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

extern const wchar_t* const kTokenPath;  // the voice token's key, as SAPI names it

// A value of the token's key or of a key below it, from the registry.
std::wstring RegistryText(const std::wstring& key, const wchar_t* name);

Reference<ISpObjectToken> VoiceToken();
// The engine of the class the token names, given the token; null with the
// HRESULT in `failure` when a step fails.
Reference<sapi::ISpTTSEngine> CreateEngine(ISpObjectToken* token, HRESULT& failure);
WAVEFORMATEX OutputFormat(sapi::ISpTTSEngine& engine);

struct FragmentSource {
    sapi::SPVACTIONS action = sapi::SPVA_Speak;
    std::wstring text;
    long rate = 0;
    ULONG volume = 100;
    long pitch = 0;
    ULONG silenceMs = 0;
    LANGID language = 0x409;
};

// The fragments over one input text made of theirs, each pointing into it.
class FragmentList {
public:
    explicit FragmentList(const std::vector<FragmentSource>& sources);
    FragmentList(const FragmentList&) = delete;
    FragmentList& operator=(const FragmentList&) = delete;
    const sapi::SPVTEXTFRAG* first() const { return fragments_.empty() ? nullptr : &fragments_.front(); }
    // Where `text` starts in the input.
    ULONG OffsetOf(const std::wstring& text) const { return static_cast<ULONG>(input_.find(text)); }

private:
    std::wstring input_;
    std::vector<sapi::SPVTEXTFRAG> fragments_;
};

}  // namespace sapi_test
