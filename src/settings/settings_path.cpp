#include "settings/settings_path.h"

#include <cstring>

void FormSettingsPath(const char* modulePath, char* path) noexcept {
    std::strcpy(path, modulePath);
    // The file name starts after the last separator; Windows takes either.
    char* fileName = path;
    for (char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') fileName = p + 1;
    }
    if (char* dot = std::strrchr(fileName, '.')) *dot = '\0';
    std::strcat(path, ".TVS");
}
