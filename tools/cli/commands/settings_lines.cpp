#include "settings_lines.h"

#include <functional>

#include "exit_codes.h"

namespace cli {

namespace {

constexpr size_t kChunkSize = 64 * 1024;

// Hands the file to `take` a chunk at a time. Failure(File) when it cannot
// be opened or a read fails before its end.
void ForEachChunk(const std::string& path, const std::function<void(const char*, size_t)>& take) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Failure{ExitCode::File, "cannot read " + path};
    std::vector<char> chunk(kChunkSize);
    while (file) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(file.gcount());
        if (got > 0) take(chunk.data(), got);
    }
    if (file.bad()) throw Failure{ExitCode::File, "cannot read " + path + ": a read failed"};
}

}  // namespace

LineCounter::LineCounter(const std::string& path) : path_(path), file_(path, std::ios::binary), chunk_(kChunkSize) {}

bool LineCounter::Fill() {
    chunkStart_ += chunkSize_;
    chunkSize_ = 0;
    if (!file_) return false;
    file_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    chunkSize_ = static_cast<size_t>(file_.gcount());
    return chunkSize_ > 0;
}

size_t LineCounter::LineOf(size_t offset) {
    if (offset < counted_) {
        file_ = std::ifstream(path_, std::ios::binary);
        chunkStart_ = chunkSize_ = counted_ = 0;
        line_ = 1;
        carriageReturnPending_ = false;
    }
    // Each byte up to the offset; then the one at it, which decides whether
    // a carriage return just before it ends a line alone or with it.
    while (true) {
        if (counted_ == chunkStart_ + chunkSize_ && !Fill()) break;
        const char byte = chunk_[counted_ - chunkStart_];
        if (carriageReturnPending_) {
            if (byte == '\n') {
                if (counted_ == offset) return line_;
                carriageReturnPending_ = false;
                ++line_;
                ++counted_;
                continue;
            }
            carriageReturnPending_ = false;
            ++line_;
        }
        if (counted_ == offset) return line_;
        if (byte == '\r') {
            carriageReturnPending_ = true;
        } else if (byte == '\n') {
            ++line_;
        }
        ++counted_;
    }
    // At or past the end of the file.
    if (carriageReturnPending_) {
        carriageReturnPending_ = false;
        ++line_;
    }
    return line_;
}

LineFeedLines FindLinesEndingInLineFeed(const std::string& path, size_t runLimit) {
    LineFeedLines found;
    size_t line = 1;
    bool afterCarriageReturn = false;
    ForEachChunk(path, [&](const char* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            const char byte = bytes[i];
            if (byte == '\n' && !afterCarriageReturn) {
                ++found.lineCount;
                if (!found.runs.empty() && found.runs.back().second + 1 == line) {
                    ++found.runs.back().second;
                    ++found.linesInRuns;
                } else if (found.runs.size() < runLimit) {
                    found.runs.emplace_back(line, line);
                    ++found.linesInRuns;
                }
            }
            // CR LF ends one line: counted at its carriage return.
            if (byte == '\r' || (byte == '\n' && !afterCarriageReturn)) ++line;
            afterCarriageReturn = byte == '\r';
        }
    });
    return found;
}

void CopyWithCarriageReturns(const std::string& path, const std::string& copyPath) {
    std::ofstream copy(copyPath, std::ios::binary);
    if (!copy) throw Failure{ExitCode::File, "cannot write a copy of " + path + " to " + copyPath};
    std::string fixed;
    bool afterCarriageReturn = false;
    ForEachChunk(path, [&](const char* bytes, size_t size) {
        fixed.clear();
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\n' && !afterCarriageReturn) fixed.push_back('\r');
            fixed.push_back(bytes[i]);
            afterCarriageReturn = bytes[i] == '\r';
        }
        copy.write(fixed.data(), static_cast<std::streamsize>(fixed.size()));
    });
    if (!copy.flush()) throw Failure{ExitCode::File, "cannot write a copy of " + path + " to " + copyPath};
}

}  // namespace cli
