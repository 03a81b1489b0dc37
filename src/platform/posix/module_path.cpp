#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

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
    if (name[0] == '/') {
        std::snprintf(buffer, size, "%s", name);
        return;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return;
    if (std::strncmp(name, "./", 2) == 0) name += 2;
    std::snprintf(buffer, size, "%s/%s", cwd, name);
}

}  // namespace platform
