#include "line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace speechd {

std::optional<std::string> LineReader::ReadLine() {
    while (true) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        if (ended_) {
            if (buffer_.empty()) return std::nullopt;
            std::string line;
            line.swap(buffer_);
            return line;
        }
        char chunk[4096];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            buffer_.append(chunk, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            ended_ = true;
        }
    }
}

std::optional<std::vector<std::string>> LineReader::ReadBlock() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine()) {
        if (*line == ".") return lines;
        if (line->compare(0, 2, "..") == 0) line->erase(0, 1);
        lines.push_back(std::move(*line));
    }
    return std::nullopt;
}

}  // namespace speechd
