#include "module_state.h"

#include <atomic>

namespace sapi {

namespace {

HMODULE g_module = nullptr;
std::atomic<long> g_holds{0};

}  // namespace

void SetModule(HMODULE module) { g_module = module; }

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ModuleFolder() {
    std::wstring path = ModulePath();
    path.resize(path.find_last_of(L"\\/") + 1);
    return path;
}

void HoldModule() { ++g_holds; }
void ReleaseModule() { --g_holds; }
bool ModuleHeld() { return g_holds.load() > 0; }

}  // namespace sapi
