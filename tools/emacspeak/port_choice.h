// Which port the server opens: Emacspeak starts it without arguments, so
// the port comes from --port, else TALVERN_PORT, else the port talvern.conf
// names as speech-dispatcher's module reads it; with none of them the
// emulator is started in the device's place.
#pragma once

#include <functional>
#include <string>

namespace emacspeak {

struct PortChoice {
    std::string port;    // empty: none named, the emulator speaks
    std::string source;  // where it came from, for the log
};

PortChoice ChoosePort(const std::string& given, const char* environment,
                      const std::function<std::string()>& configured);

}  // namespace emacspeak
