// Reads the server's side of the module protocol: command lines ended by a
// line feed, and data blocks ended by a line holding a single ".".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace speechd {

class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line without its line feed; nothing once the input has ended.
    // A last line without a line feed still counts.
    std::optional<std::string> ReadLine();
    // The lines of a data block up to its closing "." line, with the dot that
    // the server doubles at the front of a line taken off again; nothing when
    // the input ends first.
    std::optional<std::vector<std::string>> ReadBlock();

private:
    int fd_;
    std::string buffer_;
    size_t start_ = 0;    // where the next line begins in buffer_
    size_t scanned_ = 0;  // buffer_ holds no line feed from start_ up to here
    bool ended_ = false;
};

}  // namespace speechd
