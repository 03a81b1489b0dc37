#include <dlfcn.h>

#include "driver/library_file.h"

namespace host {

void* OpenLibrary(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = dlerror();
    return library;
}
void* Export(void* library, int, const char* name) { return dlsym(library, name); }
void CloseLibrary(void* library) { dlclose(library); }

}  // namespace host
