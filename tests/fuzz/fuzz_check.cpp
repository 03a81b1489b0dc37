/*
 * Gives fuzz targets an aborting check, a scratch file holding the input, and a plain line
 * splitter to compare a parser with. Failures of the file calls go through the same check.
 */
#include "fuzz_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::string WriteScratch(const uint8_t* data, size_t size) {
    // Made once per process; the process id keeps parallel fuzzers out of each other's file.
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        if (folder == nullptr) folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/talvern-fuzz-" + std::to_string(getpid());
    }();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Check(fd >= 0, "scratch file opened");
    // write may take fewer bytes than asked, so it goes on from where it stopped.
    for (size_t written = 0; written < size;) {
        const ssize_t n = write(fd, data + written, size - written);
        Check(n > 0, "scratch file written");
        written += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        // Views into the caller's bytes, which must outlive them. "a\n\nb" gives "a", "" and "b";
        // "a\n" gives just "a".
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace fuzz
