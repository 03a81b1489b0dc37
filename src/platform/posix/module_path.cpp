// The library's own path on Linux, from dladdr.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/path_size.h"
#include "platform/platform.h"

namespace platform {

static_assert(kPathSize == PATH_MAX, "the driver keeps as long a path as the system opens");

// The module is named by an address inside it. dladdr gives the path the
// library was loaded under, which may be relative to the working directory;
// the path is made absolute but symbolic links are kept, as Windows keeps
// the name a library was loaded by.
void ModuleFileName(void* module, char* buffer, uint32_t size) {
    if (size == 0) return;
    buffer[0] = '\0';
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') return;
    const char* name = info.dli_fname;
    int length = 0;
    if (name[0] == '/') {
        length = std::snprintf(buffer, size, "%s", name);
    } else {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) return;
        if (std::strncmp(name, "./", 2) == 0) name += 2;
        length = std::snprintf(buffer, size, "%s/%s", cwd, name);
    }
    if (length < 0 || static_cast<uint32_t>(length) >= size) buffer[0] = '\0';
}

}  // namespace platform
