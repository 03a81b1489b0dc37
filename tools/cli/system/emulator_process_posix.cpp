#include "system/emulator_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "exit_codes.h"

namespace cli {

namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 1000;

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

    const std::vector<std::string> arguments = {"--transcript", transcriptPath_, "--control", "0",
                                                "--audio", audio == EmulatorAudio::Auto ? "auto" : "none"};
    if (const host::Result<void> started = process_.Start(program, arguments, host::ChildOptions{true}); !started) {
        Abandon("cannot start the emulator: " + started.problem().message);
    }
    std::string control;
    if (!process_.ReadLine(devicePath_, kStartTimeoutMs) || devicePath_.empty() ||
        !process_.ReadLine(control, kStartTimeoutMs)) {
        Abandon("the emulator " + program + " did not report its device");
    }
    const std::string prefix = "control ";
    if (control.rfind(prefix, 0) != 0) Abandon("the emulator " + program + " did not report its control port");
    if (const host::Result<void> connected = control_.Connect(control.substr(prefix.size())); !connected) {
        Abandon("the emulator " + program + "'s control port: " + connected.problem().message);
    }
}

EmulatorProcess::~EmulatorProcess() { Stop(); }

bool EmulatorProcess::Idle() {
    // Idle counts only once nothing more has arrived since the last look:
    // bytes still on their way through the pseudo-terminal are not spoken yet.
    const std::string received = control_.Command("received-count", kAnswerTimeoutMs).value;
    const bool settled = received == lastReceived_;
    lastReceived_ = received;
    const host::EmulatorControl::Reply idle = control_.Command("idle", kAnswerTimeoutMs);
    return settled && idle.ok && idle.value == "1";
}

void EmulatorProcess::Stop(LineSink eachLine) {
    if (folder_.empty()) return;
    process_.Stop();
    if (eachLine != nullptr) {
        std::ifstream file(transcriptPath_, std::ios::binary);
        for (std::string line; std::getline(file, line);) eachLine(line);
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    folder_.clear();
}

}  // namespace cli
