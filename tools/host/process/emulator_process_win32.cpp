// Windows starts no emulator: the emulator is a Linux program, which a
// Windows build reaches through a COM port that Wine maps to it.
#include "system/emulator_process.h"

#include "exit_codes.h"

namespace cli {

EmulatorProcess::EmulatorProcess(const std::string& program, EmulatorAudio) {
    throw Failure{ExitCode::NoDevice, "cannot start " + program + " on Windows"};
}
EmulatorProcess::~EmulatorProcess() = default;
bool EmulatorProcess::Idle() { return true; }
void EmulatorProcess::Stop(LineSink) {}

}  // namespace cli
