/*
 * Runs a child with fork and execv, its standard output on a pipe whose read end stays here. Start
 * fills in the pid and the descriptor; ReadLine and Output then read from the same pipe, and
 * Output or Stop reaps the child. A pid of -1 means that there is nothing to end or wait for.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "process/child_process.h"

namespace host {

struct ChildProcess::System {
    pid_t pid = -1;
    int output = -1;
};

ChildProcess::ChildProcess() : system_(std::make_unique<System>()) {}

ChildProcess::~ChildProcess() {
    Stop();
    if (system_->output >= 0) close(system_->output);
}

// Resolved by execv in the forked child, which is still this same program at that moment.
std::string ChildProcess::ThisProgram() { return "/proc/self/exe"; }

Result<void> ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                                 ChildOptions options) {
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of programs started later; a stray write end there would
    // hold back the end of the output. The copy that dup2 makes does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Problem{std::string("no pipe for a child: ") + std::strerror(errno)};
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe there.
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (options.ownGroup) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The parent may have ended before prctl took effect, and then no signal would come; a
            // changed parent pid shows it.
            if (getppid() != parent) _exit(127);
        }
        // The parent may ignore SIGPIPE for itself; the child need not.
        signal(SIGPIPE, SIG_DFL);
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        static const char kCannot[] = "talvern: cannot run a child program\n";
        (void)!write(STDERR_FILENO, kCannot, sizeof kCannot - 1);
        _exit(127);
    }
    // Saved first, because close may change errno.
    const int forkError = errno;
    // While the parent held this end open, reading would never reach the end of the output.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return Problem{"cannot start " + program + ": " + std::strerror(forkError)};
    }
    system_->pid = pid;
    system_->output = pipeEnds[0];
    return {};
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
    line.clear();
    char c = 0;
    while (true) {
        pollfd ready{system_->output, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        // One byte at a time, so that nothing after the newline is taken from what a later
        // ReadLine or Output should get.
        if (read(system_->output, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line.push_back(c);
    }
}

// Reads to the end before waiting: a child blocked on a full pipe would never exit.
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
    while (system_->pid > 0 && waitpid(system_->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A reaped pid may be given to another process, so Stop must not signal it afterwards.
    system_->pid = -1;
    return text;
}

void ChildProcess::Stop() {
    if (system_->pid <= 0) return;
    kill(system_->pid, SIGTERM);
    while (waitpid(system_->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    system_->pid = -1;
}

}  // namespace host
