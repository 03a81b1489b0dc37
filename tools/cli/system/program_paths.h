// Where the program finds what it works with: the driver library installed
// beside it (or in the library folder of an installed layout), the library's
// settings file, and on Linux the emulator.
#pragma once

#include <string>

namespace cli {

// The folder of the running program, without a trailing separator.
std::string ProgramDirectory();

// The library beside the program, else the one of an installed layout;
// the first candidate when neither exists, so that the error names it.
std::string DefaultLibraryPath();

// The path as given, made absolute: the driver derives its settings file
// from the path it was loaded by.
std::string AbsolutePath(const std::string& path);

// The settings file the driver reads for a library at this path: the file
// name's extension replaced by ".TVS", as the driver forms it.
std::string SettingsFilePathFor(const std::string& libraryPath);

bool FileExists(const std::string& path);

// What to tell a user who named no port where no emulator stands in.
std::string NoPortAdvice();

// The folder part of a program's path; "." when it has none.
std::string FolderOf(const std::string& program, char separator);
// A folder and a name in it, with the system's separator throughout.
std::string Join(const std::string& directory, const std::string& name);

}  // namespace cli
