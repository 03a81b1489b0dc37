// The one driver object and the library's two exports.
#include <cstdint>

#include "driver/module_entry.h"
#include "driver/shared_data.h"
#include "driver/talvern_tts.h"
#include "platform/export.h"
#include "platform/platform.h"

namespace {
// Static storage starts at zero before the constructors run. Built first
// among the library's static objects, so the module entry (on systems where
// it is a static initializer too) finds it in place.
TalvernTTS driverObject __attribute__((init_priority(101)));
}  // namespace

void AttachModule(void* module) noexcept {
    platform::ModuleFileName(module, driverInstance->modulePath, sizeof driverInstance->modulePath);
}

extern "C" {

LIBRARY_EXPORT int32_t GetTTSInterface(TTSInterface** object) noexcept {
    if (object != nullptr) *object = driverInstance;  // nowhere to write: nothing written
    return 0;
}

LIBRARY_EXPORT int32_t GetTTSInterfaceVersion() noexcept {
    return static_cast<int32_t>(ThroughTable(driverInstance)->GetInterfaceVersion());
}

}  // extern "C"
