/*
 * Finds the emulator program, starts it with a temporary folder for its transcript, and talks to
 * it over two channels. Its standard output first gives the device path and then the control
 * address; after that, questions go over the control connection. Idle compares successive answers,
 * and Stop ends the child before it reads the transcript and removes the folder. `folder_` is set
 * from Launch until Stop and marks that there is something to clean up.
 */
#include "process/emulator_process.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "port/line_settings.h"

namespace host {

namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 1000;

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

}  // namespace

std::string FindEmulator() {
    const std::string name = "talvern-emulator";
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string beside = self.parent_path() / name;
    if (Executable(beside)) return beside;
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "";
    size_t start = 0;
    // With <=, an empty last entry is still visited: "/usr/bin:" has length 9, the second round
    // starts at 9 and looks in the current directory, and start then becomes 10. An unset PATH
    // gives that one round too.
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        const std::string directory = directories.substr(start, end - start);
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        if (Executable(candidate)) return candidate;
        start = end + 1;
    }
    return std::string();
}

Result<std::unique_ptr<EmulatorProcess>> EmulatorProcess::Start(const std::string& program, EmulatorAudio audio) {
    std::unique_ptr<EmulatorProcess> emulator(new EmulatorProcess());
    // When Launch fails, `emulator` is destroyed on return, and its destructor ends the child and
    // removes the folder.
    if (const Result<void> launched = emulator->Launch(program, audio); !launched) return launched.problem();
    return emulator;
}

Result<void> EmulatorProcess::Launch(const std::string& program, EmulatorAudio audio) {
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "talvern-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `folder` holds the real name afterwards.
    if (error || mkdtemp(folder.data()) == nullptr) {
        return Problem{"cannot make a folder for the emulator's transcript"};
    }
    // Set only once the folder exists, because Stop removes whatever is named here.
    folder_ = folder;
    transcriptPath_ = folder_ + "/transcript.log";

    const std::vector<std::string> arguments = {"--transcript", transcriptPath_, "--control", "0",
                                                "--audio", audio == EmulatorAudio::Auto ? "auto" : "none"};
    if (const Result<void> started = process_.Start(program, arguments, ChildOptions{true}); !started) {
        return Problem{"cannot start the emulator: " + started.problem().message};
    }
    std::string control;
    // The order of the two reads is the order in which the emulator must print its lines; each has
    // its own timeout.
    if (!process_.ReadLine(devicePath_, kStartTimeoutMs) || devicePath_.empty() ||
        !process_.ReadLine(control, kStartTimeoutMs)) {
        return Problem{"the emulator " + program + " did not report its device"};
    }
    const std::string prefix = "control ";
    if (control.rfind(prefix, 0) != 0) return Problem{"the emulator " + program + " did not report its control port"};
    if (const Result<void> connected = control_.Connect(control.substr(prefix.size())); !connected) {
        return Problem{"the emulator " + program + "'s control port: " + connected.problem().message};
    }
    return {};
}

EmulatorProcess::~EmulatorProcess() { Stop(); }

std::string EmulatorProcess::PortDescription() const { return devicePath_ + ":" + kDefaultLineSettings; }

bool EmulatorProcess::Idle() {
    // Idle counts only once nothing more has arrived since the last look:
    // bytes still on their way through the pseudo-terminal are not spoken yet.
    const std::string received = control_.Command("received-count", kAnswerTimeoutMs).value;
    // With counts of 80, 120 and 120 on three calls, only the third is settled. The first answer
    // is compared with an empty string, so one look is not enough. If the connection fails, both
    // values may be empty, but the idle question then fails as well and the result is false.
    const bool settled = received == lastReceived_;
    lastReceived_ = received;
    const EmulatorControl::Reply idle = control_.Command("idle", kAnswerTimeoutMs);
    return settled && idle.ok && idle.value == "1";
}

void EmulatorProcess::Stop(LineSink eachLine) {
    // Makes a second call do nothing, such as the destructor's after an explicit Stop.
    if (folder_.empty()) return;
    // The child must be gone before the file is read, so that the transcript can no longer grow.
    process_.Stop();
    if (eachLine != nullptr) {
        std::ifstream file(transcriptPath_, std::ios::binary);
        for (std::string line; std::getline(file, line);) eachLine(line);
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    folder_.clear();
}

}  // namespace host
