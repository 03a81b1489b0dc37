// Where Windows keeps the SAPI 5 voice: its engine's class and its voice
// token (the 32-bit DLL's in the 32-bit registry view, the 64-bit DLL's in
// the 64-bit view, as the system redirects each), and the port, kept per
// user under HKCU\Software\talvern, which both views share and which needs
// no administrator. Text is UTF-8 here. Each call returns what went wrong,
// in one line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace host::sapi_voice {

// The engine's class identifier, in the registry's form.
extern const char* const kEngineClassId;
// The token's key below HKLM.
extern const char* const kVoiceTokenKey;
// The voice's name in SAPI's lists.
extern const char* const kVoiceName;
// The languages a token starts with, before the port command has asked the
// device: the synthesizer's own three, as it comes.
std::vector<std::string> FactoryLanguages();

// The class (its DLL at `enginePath`) and the token, in the caller's view.
Result<void> RegisterVoice(const std::string& enginePath);
// Every key RegisterVoice writes; keys already gone are no fault.
Result<void> UnregisterVoice();

// The port the user set or the engine found; nothing when none is kept.
std::optional<std::string> StoredPort();
Result<void> StorePort(const std::string& port);

struct LanguagesUpdate {
    std::vector<std::string> views;  // "64-bit", "32-bit": where a token was rewritten
    std::optional<Problem> problem;
};
// The Language attribute of the token in every view that has one.
LanguagesUpdate UpdateVoiceLanguages(const std::string& attribute);

}  // namespace host::sapi_voice
