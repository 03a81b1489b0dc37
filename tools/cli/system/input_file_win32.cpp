#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

#include "system/input_file.h"

namespace cli::input_file {

int Open(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY); }

int StandardInput() {
    _setmode(0, _O_BINARY);
    return 0;
}

int Read(int descriptor, char* buffer, size_t size) { return _read(descriptor, buffer, static_cast<unsigned>(size)); }

void Close(int descriptor) { _close(descriptor); }

bool KindOf(int descriptor, Kind& kind) {
    struct _stati64 status {};
    if (_fstati64(descriptor, &status) != 0) return false;
    const unsigned type = status.st_mode & _S_IFMT;
    kind = type == _S_IFREG ? Kind::Regular : type == _S_IFDIR ? Kind::Folder : type == _S_IFCHR ? Kind::Device : Kind::Other;
    return true;
}

int64_t Position(int descriptor) { return _lseeki64(descriptor, 0, SEEK_CUR); }

bool MoveTo(int descriptor, int64_t position) { return _lseeki64(descriptor, position, SEEK_SET) == position; }

}  // namespace cli::input_file
