// The emulator program as the tests of it run it: one process in a temporary
// folder with a JSON transcript, ended by SIGTERM, and the driver's end of
// its line, raw as a serial driver sets it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace emulator_test {

std::string ReadWholeFile(const std::string& path);

class RunningEmulator {
public:
    // Starts it with these options after the test's own (its link, the
    // control channel, the transcript); TALVERN_EMULATOR_INFO then names it
    // for e2e::EmulatorClient.
    explicit RunningEmulator(std::vector<std::string> options = {"--rate", "0"});
    ~RunningEmulator();
    RunningEmulator(const RunningEmulator&) = delete;
    RunningEmulator& operator=(const RunningEmulator&) = delete;

    // The exit status.
    int Stop();

    const std::string& folder() const { return folder_; }
    const std::string& link() const { return link_; }
    const std::string& firstLine() const { return firstLine_; }
    const std::string& secondLine() const { return secondLine_; }
    std::string Transcript() const { return ReadWholeFile(transcript_); }
    // What it wrote to standard error.
    std::string Errors() const { return ReadWholeFile(folder_ + "/stderr"); }

private:
    pid_t pid_ = -1;
    std::string folder_, link_, transcript_, firstLine_, secondLine_;
};

class Port {
public:
    explicit Port(const std::string& path);
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool Write(const std::string& bytes) const;
    // Reads until `count` bytes have come or nothing more comes for a second.
    std::string Read(size_t count) const;

private:
    int fd_;
};

}  // namespace emulator_test
