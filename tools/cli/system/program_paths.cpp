#include "system/program_paths.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "settings/settings_path.h"

namespace cli {

std::string FolderOf(const std::string& program, char separator) {
    const size_t at = program.find_last_of(separator);
    return at == std::string::npos ? std::string(".") : program.substr(0, at);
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

}  // namespace cli
