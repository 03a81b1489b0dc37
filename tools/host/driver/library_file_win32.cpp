#include <windows.h>

#include "driver/library_file.h"

namespace host {

Result<void*> OpenLibrary(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) return Problem{"cannot load " + path + " (error " + std::to_string(GetLastError()) + ")"};
    return static_cast<void*>(module);
}
// The exports are found by ordinal, as hosts of the driver do; any DLL has
// something at its first ordinals, so the name there must be the driver's
// too, or another DLL given by mistake would be called as the driver.
void* Export(void* library, int ordinal, const char* name) {
    const auto module = static_cast<HMODULE>(library);
    const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
    return byOrdinal != nullptr && byOrdinal == GetProcAddress(module, name) ? reinterpret_cast<void*>(byOrdinal)
                                                                             : nullptr;
}
void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace host
