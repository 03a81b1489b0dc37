#include <windows.h>

#include <atomic>
#include <iostream>

#include "system/events.h"

namespace cli {

namespace {

// Set from the console's own thread.
std::atomic<bool> interrupted{false};
// Signalled by the console handler and the input's reading thread.
HANDLE wake = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // Already asked once: let the system end the program.
    if (interrupted.exchange(true)) return FALSE;
    WakeMainLoop();
    return TRUE;
}

}  // namespace

void CatchInterrupt() {
    if (wake == nullptr) wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool Interrupted() { return interrupted.load(); }

void WakeMainLoop() noexcept {
    if (wake != nullptr) SetEvent(wake);
}

void WaitForEvents(int timeoutMs, int) {
    if (Interrupted() || OutputGone()) return;
    const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    if (wake != nullptr) WaitForSingleObject(wake, limit);
    else Sleep(limit);
}

// A write to a pipe without a reader fails; that is all Windows tells.
bool OutputGone() { return !std::cout.good() || !std::cerr.good(); }

}  // namespace cli
