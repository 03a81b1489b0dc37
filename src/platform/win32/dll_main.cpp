#include <windows.h>

#include "driver/module_entry.h"

// Static objects are built before this runs and destroyed after detach.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) AttachModule(instance);
    return TRUE;
}
