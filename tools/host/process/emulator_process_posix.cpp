#include "process/emulator_process.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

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

std::unique_ptr<EmulatorProcess> EmulatorProcess::Start(const std::string& program, EmulatorAudio audio,
                                                        std::string& error) {
    std::unique_ptr<EmulatorProcess> emulator(new EmulatorProcess());
    error = emulator->Launch(program, audio);
    if (!error.empty()) return nullptr;
    return emulator;
}

std::string EmulatorProcess::Launch(const std::string& program, EmulatorAudio audio) {
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "talvern-XXXXXX").string();
    if (error || mkdtemp(folder.data()) == nullptr) return "cannot make a folder for the emulator's transcript";
    folder_ = folder;
    transcriptPath_ = folder_ + "/transcript.log";

    const std::vector<std::string> arguments = {"--transcript", transcriptPath_, "--control", "0",
                                                "--audio", audio == EmulatorAudio::Auto ? "auto" : "none"};
    if (!process_.Start(program, arguments, ChildOptions{true})) return "cannot start the emulator " + program;
    std::string control;
    if (!process_.ReadLine(devicePath_, kStartTimeoutMs) || devicePath_.empty() ||
        !process_.ReadLine(control, kStartTimeoutMs)) {
        return "the emulator " + program + " did not report its device";
    }
    const std::string prefix = "control ";
    if (control.rfind(prefix, 0) != 0 || !control_.Connect(control.substr(prefix.size()))) {
        return "the emulator " + program + " did not report its control port";
    }
    return std::string();
}

EmulatorProcess::~EmulatorProcess() { Stop(); }

std::string EmulatorProcess::PortDescription() const { return devicePath_ + ":9600,n,8,1"; }

bool EmulatorProcess::Idle() {
    // Idle counts only once nothing more has arrived since the last look:
    // bytes still on their way through the pseudo-terminal are not spoken yet.
    const std::string received = control_.Command("received-count", kAnswerTimeoutMs).value;
    const bool settled = received == lastReceived_;
    lastReceived_ = received;
    const EmulatorControl::Reply idle = control_.Command("idle", kAnswerTimeoutMs);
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

}  // namespace host
