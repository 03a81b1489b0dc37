// Whole-file reads for the Linux backend.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {
int Descriptor(FileHandle file) { return static_cast<int>(reinterpret_cast<intptr_t>(file)) - 1; }
}  // namespace

// Handles are descriptor + 1, so that null stays "no file". POSIX opens
// never lock others out, which matches the shared read and write access.
// Non-blocking, or a named pipe would hold the open until someone writes to
// it; FileSize then refuses whatever is no regular file, and reads of a
// regular file ignore the flag.
FileHandle OpenFileShared(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1);
}

bool FileSize(FileHandle file, uint32_t& size) {
    struct stat info {};
    if (fstat(Descriptor(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size >= (int64_t{1} << 32)) return false;
    size = static_cast<uint32_t>(info.st_size);
    return true;
}

bool ReadFileBytes(FileHandle file, void* buffer, uint32_t length, uint32_t& read) {
    read = 0;
    while (read < length) {
        const ssize_t got = ::read(Descriptor(file), static_cast<char*>(buffer) + read, length - read);
        if (got < 0) return false;
        if (got == 0) break;
        read += static_cast<uint32_t>(got);
    }
    return true;
}

void CloseFile(FileHandle file) { close(Descriptor(file)); }

}  // namespace platform
