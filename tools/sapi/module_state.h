// What the DLL as a whole must know for COM: its own module (for its path)
// and whether an object or a server lock is alive (DllCanUnloadNow). COM
// asks the DLL itself, so these are the process's, in this one place.
#pragma once

#include <windows.h>

#include <string>

namespace sapi {

void SetModule(HMODULE module);
// The DLL's full path, and its folder with a trailing backslash.
std::wstring ModulePath();
std::wstring ModuleFolder();

// An engine object or a lock begins or ends.
void HoldModule();
void ReleaseModule();
bool ModuleHeld();

}  // namespace sapi
