/*
 * Runs a child with CreateProcess, its standard output on an anonymous pipe. Start keeps the read
 * end and the process handles; ReadLine polls the pipe, Output drains it and then waits, and Stop
 * terminates the child. A null process handle means that no child is left to wait for, which lets
 * the destructor call Stop at any time.
 */
#include <windows.h>

#include "process/child_process.h"
#include "process/command_line.h"

namespace host {

struct ChildProcess::System {
    PROCESS_INFORMATION process{};
    HANDLE output = nullptr;
};

namespace {
// Zeroing the structure marks the child as gone, so its handles are not closed a second time.
void Release(PROCESS_INFORMATION& process) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = PROCESS_INFORMATION{};
}
}  // namespace

ChildProcess::ChildProcess() : system_(std::make_unique<System>()) {}

ChildProcess::~ChildProcess() {
    Stop();
    if (system_->output) CloseHandle(system_->output);
}

std::string ChildProcess::ThisProgram() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return self;
}

// A group of its own and an end with the parent are what a console gives a
// child already: Ctrl-C goes to every process on the console.
Result<void> ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments, ChildOptions) {
    // The program comes first in the line because the child takes its argv[0] from there.
    std::string commandLine = QuotedArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + QuotedArgument(argument);

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&system_->output, &writeEnd, &inherited, 0)) {
        return Problem{"no pipe for a child (system error " + std::to_string(GetLastError()) + ")"};
    }
    // CreatePipe made both ends inheritable; only the write end is meant for the child.
    SetHandleInformation(system_->output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // With this flag all three handles are taken from the structure, so input and error output are
    // passed on explicitly.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &system_->process);
    // Read before CloseHandle, which may change the last error.
    const DWORD startError = GetLastError();
    // The child has its own copy; with this one open, ReadFile would not see the end when the
    // child exits.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(system_->output);
        // Null keeps the destructor from closing the handle again.
        system_->output = nullptr;
        return Problem{"cannot start " + program + " (system error " + std::to_string(startError) + ")"};
    }
    return {};
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
    line.clear();
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs < 0 ? 0 : timeoutMs);
    char c = 0;
    DWORD count = 0;
    while (true) {
        DWORD available = 0;
        // Peeking shows whether a read would block, so the deadline can be kept by polling every
        // 10 ms. It fails once the child's end is closed and the pipe is empty. A negative timeout
        // has no deadline.
        if (!PeekNamedPipe(system_->output, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) {
            if (timeoutMs >= 0 && GetTickCount64() >= deadline) return false;
            Sleep(10);
            continue;
        }
        if (!ReadFile(system_->output, &c, 1, &count, nullptr) || count != 1) return false;
        if (c == '\n') return true;
        line.push_back(c);
    }
}

std::string ChildProcess::Output() {
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(system_->output, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
    if (system_->process.hProcess) {
        WaitForSingleObject(system_->process.hProcess, INFINITE);
        Release(system_->process);
    }
    return text;
}

void ChildProcess::Stop() {
    if (!system_->process.hProcess) return;
    TerminateProcess(system_->process.hProcess, 1);
    // TerminateProcess returns before the process is gone, hence the wait.
    WaitForSingleObject(system_->process.hProcess, INFINITE);
    Release(system_->process);
}

}  // namespace host
