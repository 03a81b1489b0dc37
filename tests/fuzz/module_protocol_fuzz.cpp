// Feeds arbitrary bytes to the speech-dispatcher module's protocol reader as
// the server's side of the pipe, read as the command loop reads it: command
// lines, and after each command that carries one, a data block up to its "."
// line. Every line and block is checked against a plain splitting of the
// bytes at their line feeds.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "line_reader.h"

namespace {

using fuzz::Check;

bool CarriesBlock(std::string_view command) {
    return command == "SPEAK" || command == "CHAR" || command == "KEY" || command == "SOUND_ICON" ||
           command == "SET" || command == "AUDIO" || command == "LOGLEVEL";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch(data, size);
    const int fd = open(path.c_str(), O_RDONLY);
    unlink(path.c_str());
    Check(fd >= 0, "scratch file opened for reading");

    const std::vector<std::string_view> plain =
        fuzz::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t next = 0;  // the plain line the reader should give next
    speechd::LineReader reader(fd);
    while (std::optional<std::string> command = reader.ReadLine()) {
        Check(next < plain.size() && *command == plain[next], "command line as the bytes hold it");
        ++next;
        if (!CarriesBlock(*command)) continue;
        const std::optional<std::vector<std::string>> block = reader.ReadBlock();
        size_t end = next;
        while (end < plain.size() && plain[end] != ".") ++end;
        if (end == plain.size()) {
            Check(!block, "no block where the input ends before its \".\" line");
            next = end;
            break;
        }
        Check(block && block->size() == end - next, "block of every line up to its \".\" line");
        for (size_t i = 0; i < block->size(); ++i) {
            std::string_view line = plain[next + i];
            if (line.substr(0, 2) == "..") line.remove_prefix(1);
            Check((*block)[i] == line, "block line with its doubled dot undone");
        }
        next = end + 1;
    }
    Check(next == plain.size(), "every line read");
    Check(!reader.ReadLine(), "nothing after the end");
    close(fd);
    return 0;
}
