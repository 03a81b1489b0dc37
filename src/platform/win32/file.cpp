#include <windows.h>

#include "platform/platform.h"

namespace platform {

FileHandle OpenFileShared(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool FileSize(FileHandle file, uint32_t& size) {
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    if (high != 0) return false;  // 4 GiB or more
    size = low;
    return true;
}

bool ReadFileBytes(FileHandle file, void* buffer, uint32_t length, uint32_t& read) {
    DWORD got = 0;
    const BOOL ok = ::ReadFile(file, buffer, length, &got, nullptr);
    read = got;
    return ok != FALSE;
}

void CloseFile(FileHandle file) { CloseHandle(file); }

}  // namespace platform
