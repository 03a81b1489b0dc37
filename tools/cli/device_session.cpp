#include "device_session.h"

#include "exit_codes.h"
#include "port_name.h"
#include "port_problem.h"
#include "program_paths.h"

namespace cli {

namespace {


std::string NoPortAdvice() {
#ifdef _WIN32
    return "no port given: name the synthesizer's serial port with --port, e.g. --port COM3:9600,n,8,1";
#else
    return "no port given and no talvern-emulator beside the program or on PATH: name the synthesizer's port "
           "with --port, e.g. --port /dev/ttyUSB0:9600,n,8,1";
#endif
}

}  // namespace

DeviceSession::DeviceSession(const ConnectionOptions& options)
    : libraryPath_(AbsolutePath(options.library.empty() ? DefaultLibraryPath() : options.library)),
      portDescription_(options.port) {
    if (!driver_.Load(libraryPath_)) {
        throw Failure{ExitCode::Library, "cannot use the driver library: " + driver_.error()};
    }
}

DeviceSession::~DeviceSession() { Close(); }

void DeviceSession::Open(EmulatorAudio audio) {
    if (portDescription_.empty()) {
        const std::string program = FindEmulator();
        if (program.empty()) throw Failure{ExitCode::NoDevice, NoPortAdvice()};
        emulator_ = std::make_unique<EmulatorProcess>(program, audio);
        portDescription_ = emulator_->PortDescription();
    }
    // What the driver gets: links followed, a device name with colons found.
    givenPort_ = portDescription_;
    const host::PortName name = portName_ = host::ResolvePortName(portDescription_);
    const std::string cannotOpen = "cannot open the port \"" + portDescription_ + "\": ";
    if (!name.problem.empty()) throw Failure{ExitCode::Port, cannotOpen + name.problem};
    portDescription_ = name.description;
    const int32_t result = driver_.Open(portDescription_);
    if (result == host::kPortNotOpened) throw Failure{ExitCode::Port, cannotOpen + host::DiagnosePort(name).message};
    if (result != 0) {
        throw Failure{ExitCode::Port, "the driver could not open \"" + portDescription_ + "\" (Open gave " +
                                          std::to_string(result) + ")"};
    }
    opened_ = true;
}

void DeviceSession::LoadValuesWithoutDevice() { driver_.Open(""); }

void DeviceSession::Close(const EmulatorProcess::LineSink& eachLine) {
    if (opened_) driver_.Close();
    opened_ = false;
    if (!emulator_) return;
    emulator_->Stop(eachLine);
    emulator_.reset();
}

}  // namespace cli
