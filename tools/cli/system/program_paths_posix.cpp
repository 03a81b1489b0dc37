#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "system/program_paths.h"

#include "port/line_settings.h"

namespace cli {

std::string ProgramDirectory() {
    std::error_code error;
    return FolderOf(std::filesystem::read_symlink("/proc/self/exe", error).string(), '/');
}

std::string Join(const std::string& directory, const std::string& name) { return directory + '/' + name; }

std::string FindEmulator() {
    const std::string name = "talvern-emulator";
    const std::string beside = Join(ProgramDirectory(), name);
    if (access(beside.c_str(), X_OK) == 0) return beside;
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        const std::string directory = directories.substr(start, end - start);
        const std::string candidate = Join(directory.empty() ? "." : directory, name);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

std::string NoPortAdvice() {
    return std::string("no port given and no talvern-emulator beside the program or on PATH: name the "
                       "synthesizer's port with --port, e.g. --port /dev/ttyUSB0:") +
           host::kDefaultLineSettings;
}

}  // namespace cli
