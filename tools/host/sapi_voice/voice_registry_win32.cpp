/*
 * Keeps the voice's registry entries through small helpers that widen UTF-8 text at the call and
 * let a failed write or removal come back as a one-line Problem. Registering and unregistering
 * work under HKLM in the view the process itself has, while the language update picks each view by
 * flag and so reaches both from one process. The port uses the same key writer, under HKCU.
 */
#include "sapi_voice/voice_registry.h"

#include <windows.h>

#include "sapi_voice/language_ids.h"
#include "sapi_voice/wide_string.h"

namespace host::sapi_voice {

const char* const kEngineClassId = "{9C8496CB-B7F1-4B92-BA2B-E5A59C439CCF}";
const char* const kVoiceTokenKey = "SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\TALVERN";
const char* const kVoiceName = "TALVERN";

namespace {

const char* const kSettingsKey = "Software\\talvern";
const char* const kPortValue = "SapiPort";

// The system's own words for a registry error.
std::string Why(LONG error) {
    wchar_t* message = nullptr;
    // The system allocates the buffer, so it is freed below once its text is copied. Inserts are
    // ignored because no arguments are passed for them.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // The pointer stays null when the system has no text for the code; the number is given
    // instead, and LocalFree accepts the null.
    std::wstring text = message != nullptr ? message : L"error " + std::to_wstring(error);
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
    return Narrow(text);
}

std::string ClassKey() { return std::string("Software\\Classes\\CLSID\\") + kEngineClassId; }

// An empty name becomes a null pointer, which addresses the key's default value. The size is in
// bytes and counts the terminating null: "Both" takes (4 + 1) * 2 = 10.
LONG SetText(HKEY key, const std::string& name, const std::string& value) {
    const std::wstring text = Wide(value);
    return RegSetValueExW(key, name.empty() ? nullptr : Wide(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// One key's values, created with its parents; `values` are name and text,
// an empty name for the key's default value.
struct Value {
    const char* name;
    std::string text;
};
Result<void> WriteKey(HKEY root, const std::string& path, const std::vector<Value>& values) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(root, Wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return Problem{"cannot write " + path + ": " + Why(result)};
    for (const Value& value : values) {
        result = SetText(key, value.name, value.text);
        // The first failure ends the writing but still passes through the close below; values
        // already set stay.
        if (result != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return Problem{"cannot write " + path + ": " + Why(result)};
    return {};
}

Result<void> DeleteTree(HKEY root, const std::string& path) {
    const LONG result = RegDeleteTreeW(root, Wide(path).c_str());
    // A key that is not there counts as removed, so the removal can be repeated.
    if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) return {};
    return Problem{"cannot remove " + path + ": " + Why(result)};
}

bool SystemIs64Bit() {
    // A 64-bit process proves a 64-bit system; a 32-bit one has to ask whether it runs under
    // WOW64, and a failed query counts as no.
    if (sizeof(void*) == 8) return true;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

std::vector<std::string> FactoryLanguages() { return {"U S English", "UK English", "German"}; }

Result<void> RegisterVoice(const std::string& enginePath) {
    const std::string token = kVoiceTokenKey;
    const std::vector<std::pair<std::string, std::vector<Value>>> keys = {
        {ClassKey(), {{"", "talvern SAPI 5 voice"}}},
        {ClassKey() + "\\InprocServer32", {{"", enginePath}, {"ThreadingModel", "Both"}}},
        {token, {{"", kVoiceName}, {"409", kVoiceName}, {"CLSID", kEngineClassId}}},
        {token + "\\Attributes",
         {{"Name", kVoiceName},
          {"Gender", "Male"},
          {"Age", "Adult"},
          {"Vendor", "talvern"},
          {"Language", LanguageAttribute(FactoryLanguages())}}},
    };
    for (const auto& [path, values] : keys) {
        // Stops at the first key that fails and leaves the earlier ones written. The class comes
        // before the token that refers to it.
        if (Result<void> written = WriteKey(HKEY_LOCAL_MACHINE, path, values); !written) return written;
    }
    return {};
}

Result<void> UnregisterVoice() {
    // The token goes first: if it cannot be removed, the class it names is left in place too.
    if (Result<void> removed = DeleteTree(HKEY_LOCAL_MACHINE, kVoiceTokenKey); !removed) return removed;
    return DeleteTree(HKEY_LOCAL_MACHINE, ClassKey());
}

std::optional<std::string> StoredPort() {
    wchar_t port[512];
    // The size is in bytes. A value that does not fit makes the call fail and reads as no port, as
    // does an empty one.
    DWORD size = sizeof port;
    const LONG result = RegGetValueW(HKEY_CURRENT_USER, Wide(kSettingsKey).c_str(), Wide(kPortValue).c_str(),
                                     RRF_RT_REG_SZ, nullptr, port, &size);
    if (result != ERROR_SUCCESS || port[0] == L'\0') return std::nullopt;
    return Narrow(port);
}

Result<void> StorePort(const std::string& port) {
    return WriteKey(HKEY_CURRENT_USER, kSettingsKey, {{kPortValue, port}});
}

LanguagesUpdate UpdateVoiceLanguages(const std::string& attribute) {
    LanguagesUpdate update;
    const std::string attributes = std::string(kVoiceTokenKey) + "\\Attributes";
    std::vector<std::pair<const char*, REGSAM>> views = {{"32-bit", KEY_WOW64_32KEY}};
    // Put in front, so the 64-bit view is handled and reported first.
    if (SystemIs64Bit()) views.insert(views.begin(), {"64-bit", KEY_WOW64_64KEY});
    for (const auto& [name, view] : views) {
        HKEY key = nullptr;
        LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(attributes).c_str(), 0, KEY_SET_VALUE | view, &key);
        if (result == ERROR_FILE_NOT_FOUND) continue;  // not registered in this view
        if (result == ERROR_SUCCESS) {
            result = SetText(key, "Language", attribute);
            RegCloseKey(key);
        }
        if (result != ERROR_SUCCESS) {
            // The other view is still tried after a failure; if both fail, the later problem is
            // the one returned.
            update.problem = Problem{std::string("cannot rewrite the ") + name + " voice's languages: " + Why(result)};
            continue;
        }
        update.views.push_back(name);
    }
    return update;
}

}  // namespace host::sapi_voice
