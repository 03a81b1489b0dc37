// The synthesizer emulator, started on a pseudo-terminal when no real device
// is named (Linux only). It runs in its own process group, so that Ctrl-C
// reaches this program alone, which stops speech before the emulator goes.
#pragma once

#include <string>

#include "process/child_process.h"
#include "process/emulator_control.h"

namespace cli {

// Whether the emulator speaks aloud (on the sound output, silently where
// there is none) or only writes its transcript.
enum class EmulatorAudio { None, Auto };

class EmulatorProcess {
public:
    // Starts `program` and waits for its device path. Failure(NoDevice)
    // when it cannot be started or does not say where it listens.
    EmulatorProcess(const std::string& program, EmulatorAudio audio);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // The port description to open: the pseudo-terminal and line settings.
    std::string PortDescription() const { return devicePath_ + ":9600,n,8,1"; }

    // Whether it has taken in everything sent and spoken all of it.
    bool Idle();

    using LineSink = void (*)(const std::string& line);
    // Ends it, and gives its transcript line by line to `eachLine`, if set.
    void Stop(LineSink eachLine = nullptr);

private:
    // Cleans up what the constructor made, then fails with the message.
    [[noreturn]] void Abandon(const std::string& message);

    host::ChildProcess process_;
    host::EmulatorControl control_;
    std::string folder_;
    std::string transcriptPath_;
    std::string devicePath_;
    // How many bytes it had received at the last look.
    std::string lastReceived_;
};

}  // namespace cli
