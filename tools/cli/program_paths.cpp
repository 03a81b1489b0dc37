#include "program_paths.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "settings/settings_path.h"

namespace cli {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string Join(const std::string& directory, const std::string& name) {
    std::string joined = directory + kSeparator + name;
#ifdef _WIN32
    for (char& c : joined) {
        if (c == '/') c = kSeparator;
    }
#endif
    return joined;
}

}  // namespace

std::string ProgramDirectory() {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path);
#else
    std::error_code error;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
#endif
    const size_t separator = program.find_last_of(kSeparator);
    return separator == std::string::npos ? std::string(".") : program.substr(0, separator);
}

std::string DefaultLibraryPath() {
    const std::string directory = ProgramDirectory();
    const std::string beside = Join(directory, TALVERN_LIBRARY_FILE_NAME);
    if (FileExists(beside)) return beside;
    const std::string installed = Join(Join(directory, TALVERN_LIBDIR_FROM_BINDIR), TALVERN_LIBRARY_FILE_NAME);
    return FileExists(installed) ? installed : beside;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Without "..": a shorter path to load the library by.
    return error ? path : absolute.lexically_normal().string();
}

std::string SettingsFilePathFor(const std::string& libraryPath) {
    std::string path(libraryPath.size() + 5, '\0');
    FormSettingsPath(libraryPath.c_str(), path.data());
    path.resize(std::strlen(path.c_str()));
    return path;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string FindEmulator() {
#ifdef _WIN32
    return std::string();
#else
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
#endif
}

}  // namespace cli
