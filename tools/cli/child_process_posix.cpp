#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "child_process.h"
#include "exit_codes.h"

extern char** environ;

namespace cli {

struct ChildProcess::System {
    pid_t pid = -1;
    int output = -1;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) : system_(std::make_unique<System>()) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw Failure{ExitCode::Unexpected, "cannot make a pipe for a child"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int result = posix_spawn(&system_->pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    system_->output = pipeEnds[0];
    if (result != 0) {
        close(system_->output);
        throw Failure{ExitCode::Unexpected, "cannot start a child of talvern"};
    }
}

ChildProcess::~ChildProcess() {
    if (system_->pid > 0) {
        kill(system_->pid, SIGTERM);
        waitpid(system_->pid, nullptr, 0);
    }
    if (system_->output >= 0) close(system_->output);
}

std::string ChildProcess::Output() {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(system_->output, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    while (waitpid(system_->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    system_->pid = -1;
    return text;
}

}  // namespace cli
