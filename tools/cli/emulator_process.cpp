#include "emulator_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exit_codes.h"

namespace cli {

namespace {

constexpr int kStartTimeoutMs = 5000;

// One line from the emulator's standard output, within the time left.
bool ReadLine(int descriptor, std::string& line, int timeoutMs) {
    line.clear();
    char c = 0;
    while (true) {
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        if (read(descriptor, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line.push_back(c);
    }
}

[[noreturn]] void Fail(const std::string& message) { throw Failure{ExitCode::NoDevice, message}; }

}  // namespace

void EmulatorProcess::Abandon(const std::string& message) {
    Stop();
    Fail(message);
}

EmulatorProcess::EmulatorProcess(const std::string& program, EmulatorAudio audio) {
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "talvern-XXXXXX").string();
    if (error || mkdtemp(folder.data()) == nullptr) Fail("cannot make a folder for the emulator's transcript");
    folder_ = folder;
    transcriptPath_ = folder_ + "/transcript.log";

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) Abandon("cannot start the emulator: no pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        Abandon("cannot start the emulator: fork failed");
    }
    if (pid_ == 0) {
        setpgid(0, 0);
        // Gone with this program, even if it is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // This program ignores SIGPIPE for itself; the emulator need not.
        signal(SIGPIPE, SIG_DFL);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl(program.c_str(), program.c_str(), "--transcript", transcriptPath_.c_str(), "--control", "0", "--audio",
              audio == EmulatorAudio::Auto ? "auto" : "none", static_cast<char*>(nullptr));
        std::fprintf(stderr, "talvern: cannot run %s\n", program.c_str());
        _exit(127);
    }
    close(pipeEnds[1]);
    output_ = pipeEnds[0];

    std::string control;
    if (!ReadLine(output_, devicePath_, kStartTimeoutMs) || devicePath_.empty() ||
        !ReadLine(output_, control, kStartTimeoutMs)) {
        Abandon("the emulator " + program + " did not report its device");
    }
    const size_t colon = control.rfind(':');
    controlPort_ = colon == std::string::npos ? 0 : std::atoi(control.c_str() + colon + 1);
    if (control.rfind("control ", 0) != 0 || controlPort_ <= 0) {
        Abandon("the emulator " + program + " did not report its control port");
    }
}

EmulatorProcess::~EmulatorProcess() { Stop(); }

std::string EmulatorProcess::Ask(const std::string& command) {
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return std::string();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(controlPort_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    const std::string request = command + "\n";
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(connection, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        ReadLine(connection, answer, 1000);
    }
    close(connection);
    return answer;
}

bool EmulatorProcess::Idle() {
    // Idle counts only once nothing more has arrived since the last look:
    // bytes still on their way through the pseudo-terminal are not spoken yet.
    const std::string received = Ask("received-count");
    const bool settled = received == lastReceived_;
    lastReceived_ = received;
    return settled && Ask("idle") == "ok 1";
}

void EmulatorProcess::Stop(LineSink eachLine) {
    if (folder_.empty()) return;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (output_ >= 0) close(output_);
    output_ = -1;
    if (eachLine != nullptr) {
        std::ifstream file(transcriptPath_, std::ios::binary);
        for (std::string line; std::getline(file, line);) eachLine(line);
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    folder_.clear();
}

}  // namespace cli
