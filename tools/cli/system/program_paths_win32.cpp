#include <windows.h>

#include "system/program_paths.h"

#include "port/line_settings.h"

namespace cli {

std::string ProgramDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(path, '\\');
}

std::string Join(const std::string& directory, const std::string& name) {
    std::string joined = directory + '\\' + name;
    for (char& c : joined) {
        if (c == '/') c = '\\';
    }
    return joined;
}

std::string NoPortAdvice() {
    return std::string("no port given: name the synthesizer's serial port with --port, e.g. --port COM3:") +
           host::kDefaultLineSettings;
}

}  // namespace cli
