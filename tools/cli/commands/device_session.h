// The driver library, loaded through its exports, and the device it talks
// to: the port named with --port, or on Linux an emulator started for the
// occasion. Closing the port and ending the emulator happen on destruction
// too, so that no path out of a command leaves the port open.
#pragma once

#include <memory>
#include <string>

#include "process/emulator_process.h"

#include "port/device_watch.h"
#include "driver/driver_library.h"
#include "port/port_name.h"

namespace cli {

struct ConnectionOptions {
    std::string port;     // empty: the emulator, on Linux
    std::string library;  // empty: the one installed with the program
};

class DeviceSession {
public:
    // Loads the library. Failure(Library) when it cannot be loaded or is not
    // a driver of this interface version.
    explicit DeviceSession(const ConnectionOptions& options);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Opens the device. Failure(NoDevice) without --port where no emulator
    // can stand in, Failure(Port) when the driver cannot open the port.
    // `audio` tells how an emulator started for it speaks.
    void Open(host::EmulatorAudio audio = host::EmulatorAudio::None);
    // Lets the driver set its defaults and read its settings file without a
    // device: Open with a description that names none fails before any
    // port is touched, and leaves those values behind.
    void LoadValuesWithoutDevice();
    bool opened() const { return opened_; }

    const host::DriverLibrary& driver() const { return driver_; }
    const std::string& libraryPath() const { return libraryPath_; }
    // The description as the driver got it, once Open has resolved its device name.
    const std::string& portDescription() const { return portDescription_; }
    // Watches the device that Open opened; call once it has.
    host::DeviceWatch WatchDevice() const { return host::DeviceWatch(givenPort_, portName_); }
    // The emulator speaking in the device's place, or null.
    host::EmulatorProcess* emulator() const { return emulator_.get(); }

    // Closes the port and ends the emulator, if one ran, giving its
    // transcript line by line to `eachLine` when there is one.
    void Close(const host::EmulatorProcess::LineSink& eachLine = nullptr);

private:
    host::DriverLibrary driver_;
    std::string libraryPath_;
    std::string portDescription_;
    std::string givenPort_;
    host::PortName portName_;
    std::unique_ptr<host::DeviceWatch> claim_;  // while the port is open: this program holds it
    std::unique_ptr<host::EmulatorProcess> emulator_;
    bool opened_ = false;
};

}  // namespace cli
