#include <windows.h>

#include "library_file.h"

namespace host {

void* OpenLibrary(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return module;
}
void* Export(void* library, int ordinal, const char*) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
}
void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace host
