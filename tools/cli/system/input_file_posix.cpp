#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/input_file.h"

namespace cli::input_file {

int Open(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }

int StandardInput() { return STDIN_FILENO; }

int Read(int descriptor, char* buffer, size_t size) {
    ssize_t count;
    do {
        count = read(descriptor, buffer, size);
    } while (count < 0 && errno == EINTR);
    return static_cast<int>(count);
}

void Close(int descriptor) { close(descriptor); }

bool KindOf(int descriptor, Kind& kind) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    kind = S_ISREG(status.st_mode)                              ? Kind::Regular
           : S_ISDIR(status.st_mode)                            ? Kind::Folder
           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? Kind::Device
                                                                : Kind::Other;
    return true;
}

int64_t Position(int descriptor) { return lseek(descriptor, 0, SEEK_CUR); }

bool MoveTo(int descriptor, int64_t position) { return lseek(descriptor, position, SEEK_SET) == position; }

}  // namespace cli::input_file
