#include <dlfcn.h>

#include "driver/library_file.h"

namespace host {

Result<void*> OpenLibrary(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return Problem{dlerror()};
    return library;
}
void* Export(void* library, int, const char* name) { return dlsym(library, name); }
void CloseLibrary(void* library) { dlclose(library); }

}  // namespace host
