// Loading a shared library and finding its exports, as the system does it.
#pragma once

#include <string>

#include "base/result.h"

namespace host {

// The library, or the system's reason why it cannot be loaded.
Result<void*> OpenLibrary(const std::string& path);
// An export by its ordinal (Windows, as hosts of the driver find them) or
// its name (Linux); null when there is none.
void* Export(void* library, int ordinal, const char* name);
void CloseLibrary(void* library);

}  // namespace host
