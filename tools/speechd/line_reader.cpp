#include "line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace speechd {

std::optional<std::string> LineReader::ReadLine() {
    while (true) {
        const size_t end = buffer_.find('\n', scanned_);
        if (end != std::string::npos) {
            std::string line = buffer_.substr(start_, end - start_);
            start_ = end + 1;
            scanned_ = start_;
            // What is taken goes once it is most of the buffer, not after
            // every line, so that many short lines are no quadratic copy.
            if (start_ > buffer_.size() / 2) {
                buffer_.erase(0, start_);
                start_ = scanned_ = 0;
            }
            return line;
        }
        scanned_ = buffer_.size();
        if (ended_) {
            if (start_ == buffer_.size()) return std::nullopt;
            std::string line = buffer_.substr(start_);
            buffer_.clear();
            start_ = scanned_ = 0;
            return line;
        }
        char chunk[65536];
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
