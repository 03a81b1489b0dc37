// The synthesizer emulator, started on a pseudo-terminal when no real device
// is named (Linux only): the command-line host and the Emacspeak server
// speak through it for a user without the hardware. It runs in its own
// process group, so that Ctrl-C reaches the host alone, which stops speech
// before the emulator goes.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "process/child_process.h"
#include "process/emulator_control.h"

namespace host {

// Whether the emulator speaks aloud (on the sound output, silently where
// there is none) or only writes its transcript.
enum class EmulatorAudio { None, Auto };

// The emulator beside the running program, else the first on PATH; empty if
// none (always on Windows, where the emulator does not run).
std::string FindEmulator();

class EmulatorProcess {
public:
    // Starts `program` and waits for its device path; fails saying why when
    // it cannot be started or does not say where it listens.
    static Result<std::unique_ptr<EmulatorProcess>> Start(const std::string& program, EmulatorAudio audio);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // The port description to open: the pseudo-terminal and line settings.
    std::string PortDescription() const;

    // Whether it has taken in everything sent and spoken all of it.
    bool Idle();

    using LineSink = void (*)(const std::string& line);
    // Ends it, and gives its transcript line by line to `eachLine`, if set.
    void Stop(LineSink eachLine = nullptr);

private:
    EmulatorProcess() = default;
    Result<void> Launch(const std::string& program, EmulatorAudio audio);

    ChildProcess process_;
    EmulatorControl control_;
    std::string folder_;
    std::string transcriptPath_;
    std::string devicePath_;
    // How many bytes it had received at the last look.
    std::string lastReceived_;
};

}  // namespace host
