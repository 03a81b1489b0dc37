// The settings file's path for a library's path.
#pragma once

#include <cstddef>

// ".TVS" in place of the extension of the library's file name (from its last
// "."), or after the name when it has none. A "." in a folder name never
// counts. path must hold strlen(modulePath) + 5 characters.
void FormSettingsPath(const char* modulePath, char* path) noexcept;
