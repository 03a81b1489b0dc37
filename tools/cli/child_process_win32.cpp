#include <windows.h>

#include "child_process.h"
#include "command_line.h"
#include "exit_codes.h"

namespace cli {

struct ChildProcess::System {
    PROCESS_INFORMATION process{};
    HANDLE output = nullptr;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) : system_(std::make_unique<System>()) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = host::QuotedArgument(self);
    for (const std::string& argument : arguments) commandLine += " " + host::QuotedArgument(argument);

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&system_->output, &writeEnd, &inherited, 0)) {
        throw Failure{ExitCode::Unexpected, "cannot make a pipe for a child"};
    }
    SetHandleInformation(system_->output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const BOOL started = CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &system_->process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(system_->output);
        system_->output = nullptr;
        throw Failure{ExitCode::Unexpected, "cannot start a child of talvern"};
    }
}

ChildProcess::~ChildProcess() {
    if (system_->process.hProcess) {
        TerminateProcess(system_->process.hProcess, 1);
        WaitForSingleObject(system_->process.hProcess, INFINITE);
        CloseHandle(system_->process.hProcess);
        CloseHandle(system_->process.hThread);
    }
    if (system_->output) CloseHandle(system_->output);
}

std::string ChildProcess::Output() {
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(system_->output, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
    WaitForSingleObject(system_->process.hProcess, INFINITE);
    CloseHandle(system_->process.hProcess);
    CloseHandle(system_->process.hThread);
    system_->process = PROCESS_INFORMATION{};
    return text;
}

}  // namespace cli
