#include "commands/device_session.h"

#include "exit_codes.h"
#include "port/port_name.h"
#include "port/port_problem.h"
#include "system/program_paths.h"

namespace cli {

DeviceSession::DeviceSession(const ConnectionOptions& options)
    : libraryPath_(AbsolutePath(options.library.empty() ? DefaultLibraryPath() : options.library)),
      portDescription_(options.port) {
    if (!driver_.Load(libraryPath_)) {
        throw Failure{ExitCode::Library, "cannot use the driver library: " + driver_.error()};
    }
}

DeviceSession::~DeviceSession() { Close(); }

void DeviceSession::Open(host::EmulatorAudio audio) {
    if (portDescription_.empty()) {
        const std::string program = host::FindEmulator();
        if (program.empty()) throw Failure{ExitCode::NoDevice, NoPortAdvice()};
        std::string error;
        emulator_ = host::EmulatorProcess::Start(program, audio, error);
        if (!emulator_) throw Failure{ExitCode::NoDevice, error};
        portDescription_ = emulator_->PortDescription();
    }
    // What the driver gets: links followed, a device name with colons found.
    givenPort_ = portDescription_;
    const host::PortName name = portName_ = host::ResolvePortName(portDescription_);
    const std::string cannotOpen = "cannot open the port \"" + portDescription_ + "\": ";
    if (!name.problem.empty()) throw Failure{ExitCode::Port, cannotOpen + name.problem};
    portDescription_ = name.description;
    const int32_t result = driver_.OpenSession(portDescription_);
    if (result == host::kPortNotOpened) throw Failure{ExitCode::Port, cannotOpen + host::DiagnosePort(name).message};
    if (result != 0) {
        throw Failure{ExitCode::Port, "the driver could not open \"" + portDescription_ + "\" (Open gave " +
                                          std::to_string(result) + ")"};
    }
    opened_ = true;
}

void DeviceSession::LoadValuesWithoutDevice() { driver_.Open(""); }

void DeviceSession::Close(const host::EmulatorProcess::LineSink& eachLine) {
    if (opened_) driver_.Close();
    opened_ = false;
    if (!emulator_) return;
    emulator_->Stop(eachLine);
    emulator_.reset();
}

}  // namespace cli
