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

std::string NoPortAdvice() {
    return std::string("no port given and no talvern-emulator beside the program or on PATH: name the "
                       "synthesizer's port with --port, e.g. --port /dev/ttyUSB0:") +
           host::kDefaultLineSettings;
}

}  // namespace cli
