#include "log.h"

#include <windows.h>

#include <cstdio>


namespace sapi {

namespace {

std::wstring LogFolder() {
    wchar_t base[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring folder = std::wstring(base) + L"\\talvern";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace

void Log(const std::string& line) noexcept {
    try {
        SYSTEMTIME now;
        GetLocalTime(&now);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth, now.wDay,
                      now.wHour, now.wMinute, now.wSecond);
        const std::string text = std::string(stamp) + "talvern_sapi: " + line + "\r\n";
        OutputDebugStringA(text.c_str());
        const std::wstring folder = LogFolder();
        if (folder.empty()) return;
        const HANDLE file = CreateFileW((folder + L"\\sapi.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ |
                                        FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    } catch (...) {
        // A log line that cannot be made is lost; speech goes on.
    }
}

}  // namespace sapi
