// Windows starts no emulator: the emulator is a Linux program, which a
// Windows build reaches through a COM port that Wine maps to it.
#include "process/emulator_process.h"

namespace host {

std::string FindEmulator() { return std::string(); }

Result<std::unique_ptr<EmulatorProcess>> EmulatorProcess::Start(const std::string& program, EmulatorAudio) {
    return Problem{"cannot start " + program + " on Windows"};
}
EmulatorProcess::~EmulatorProcess() = default;
std::string EmulatorProcess::PortDescription() const { return std::string(); }
bool EmulatorProcess::Idle() { return true; }
void EmulatorProcess::Stop(LineSink) {}

}  // namespace host
