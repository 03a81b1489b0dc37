#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "port/port_name_files.h"

namespace host::files {

namespace {

// A folder is no device, so "/tmp/a:b/ttyUSB0" does not end at "/tmp/a".
bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool IsLink(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

size_t DeviceNameLength(std::string_view description) {
    size_t danglingLink = std::string_view::npos;
    for (size_t colon = description.find(':'); colon != std::string_view::npos;
         colon = description.find(':', colon + 1)) {
        if (colon == 0) continue;
        // No longer path names a file: looking on would copy and stat ever
        // longer prefixes, once for each colon.
        if (colon >= PATH_MAX) break;
        const std::string prefix(description.substr(0, colon));
        if (Exists(prefix)) return colon;
        if (danglingLink == std::string_view::npos && IsLink(prefix)) danglingLink = colon;
    }
    if (danglingLink != std::string_view::npos) return danglingLink;
    const std::string whole(description);
    if (Exists(whole) || IsLink(whole)) return description.size();
    return std::min(description.find(':'), description.size());
}

DeviceFile LookUpDevice(const std::string& name) {
    if (!IsLink(name)) return DeviceFile{Exists(name), name};
    std::unique_ptr<char, decltype(&free)> resolved(realpath(name.c_str(), nullptr), &free);
    if (resolved) return DeviceFile{true, resolved.get()};
    // Leads nowhere: say where its last step points.
    std::string path = name;
    for (int step = 0; step < 40 && IsLink(path); ++step) {
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return DeviceFile{false, path};
}

}  // namespace host::files
