// The library's entry point where there is no DllMain: a static initializer
// that runs after the driver object is built (which has a higher priority)
// and before dlopen returns to the host.
#include "driver/module_entry.h"

namespace {
struct ModuleEntry {
    ModuleEntry() noexcept { AttachModule(reinterpret_cast<void*>(&AttachModule)); }
} moduleEntry;
}  // namespace
