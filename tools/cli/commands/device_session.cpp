#include "commands/device_session.h"

#include "exit_codes.h"
#include "port/port_opening.h"
#include "system/program_paths.h"

namespace cli {

DeviceSession::DeviceSession(const ConnectionOptions& options)
    : libraryPath_(AbsolutePath(options.library.empty() ? DefaultLibraryPath() : options.library)),
      portDescription_(options.port) {
    if (const host::Result<void> loaded = driver_.Load(libraryPath_); !loaded) {
        throw Failure{ExitCode::Library, "cannot use the driver library: " + loaded.problem().message};
    }
}

DeviceSession::~DeviceSession() { Close(); }

void DeviceSession::Open(host::EmulatorAudio audio) {
    if (portDescription_.empty()) {
        const std::string program = host::FindEmulator();
        if (program.empty()) throw Failure{ExitCode::NoDevice, NoPortAdvice()};
        auto started = host::EmulatorProcess::Start(program, audio);
        if (!started) throw Failure{ExitCode::NoDevice, started.problem().message};
        emulator_ = std::move(*started);
        portDescription_ = emulator_->PortDescription();
    }
    // What the driver gets: links followed, a device name with colons found.
    givenPort_ = portDescription_;
    auto opened = host::OpenPort(givenPort_, [this](const std::string& description) {
        return driver_.OpenSession(description);
    });
    if (!opened) {
        throw Failure{ExitCode::Port, "cannot open the port \"" + givenPort_ + "\": " + opened.problem().message};
    }
    portName_ = opened->name;
    claim_ = std::move(opened->watch);
    portDescription_ = portName_.description;
    opened_ = true;
}

void DeviceSession::LoadValuesWithoutDevice() { driver_.Open(""); }

void DeviceSession::Close(const host::EmulatorProcess::LineSink& eachLine) {
    if (opened_) driver_.Close();
    opened_ = false;
    claim_.reset();
    if (!emulator_) return;
    emulator_->Stop(eachLine);
    emulator_.reset();
}

}  // namespace cli
