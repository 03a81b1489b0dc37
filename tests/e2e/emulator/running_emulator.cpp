#include "running_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace emulator_test {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

RunningEmulator::RunningEmulator(std::vector<std::string> options) {
    char folder[] = "/tmp/talvern-emulator-test-XXXXXX";
    folder_ = mkdtemp(folder);
    link_ = folder_ + "/tty";
    transcript_ = folder_ + "/transcript.json";
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        const int errors = open((folder_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        std::vector<std::string> arguments = {std::getenv("TALVERN_EMULATOR"), "--link", link_, "--control", "0",
                                              "--json", "--transcript", transcript_};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::unique_ptr<FILE, int (*)(FILE*)> startup(fdopen(output[0], "r"), fclose);
    char line[256];
    if (fgets(line, sizeof line, startup.get()) != nullptr) firstLine_ = line;
    if (fgets(line, sizeof line, startup.get()) != nullptr) secondLine_ = line;
    std::ofstream(folder_ + "/emulator.info")
        << "control=" << secondLine_.substr(secondLine_.find(' ') + 1) << "port=" << link_ << ":9600,n,8,1\n";
    setenv("TALVERN_EMULATOR_INFO", (folder_ + "/emulator.info").c_str(), 1);
}

RunningEmulator::~RunningEmulator() {
    if (pid_ > 0) Stop();
    std::remove(transcript_.c_str());
    std::remove((folder_ + "/emulator.info").c_str());
    std::remove((folder_ + "/stderr").c_str());
    rmdir(folder_.c_str());
}

int RunningEmulator::Stop() {
    kill(pid_, SIGTERM);
    int status = -1;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

Port::Port(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios settings{};
    if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd_, TCSANOW, &settings);
    }
}

Port::~Port() {
    if (fd_ >= 0) close(fd_);
}

bool Port::Write(const std::string& bytes) const {
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string Port::Read(size_t count) const {
    std::string bytes;
    pollfd entry{fd_, POLLIN, 0};
    while (bytes.size() < count && poll(&entry, 1, 1000) > 0) {
        char buffer[512];
        ssize_t got = read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

}  // namespace emulator_test
