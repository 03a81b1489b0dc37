// The line-level reading of a settings file for check-settings, done from the
// file on disk a piece at a time so that it costs the same for any size:
// editor line numbers of positions, the lines that end in a line feed alone,
// and a copy with those made CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The editor line (from 1; CR LF, LF or CR end a line) of byte offsets of a
// file, counted forwards from the last one asked for: asking in rising order
// reads the file once.
class LineCounter {
public:
    explicit LineCounter(const std::string& path);
    size_t LineOf(size_t offset);

private:
    bool Fill();  // false at the end of the file

    std::string path_;
    std::ifstream file_;
    std::vector<char> chunk_;
    size_t chunkStart_ = 0;   // file offset of chunk_[0]
    size_t chunkSize_ = 0;
    size_t counted_ = 0;      // bytes before this offset are counted
    size_t line_ = 1;
    bool carriageReturnPending_ = false;  // the byte before counted_ is a CR not yet counted
};

// The lines that end in a line feed alone: the first few runs of them and
// how many lines there are in all.
struct LineFeedLines {
    std::vector<std::pair<size_t, size_t>> runs;  // first and last line of each run, in order
    size_t lineCount = 0;
    size_t linesInRuns = 0;
};

// Failure(File) when the file cannot be read to its end.
LineFeedLines FindLinesEndingInLineFeed(const std::string& path, size_t runLimit);

// Writes the file with every lone line feed made CR LF (what the profile
// functions see, since they end lines at either) to `copyPath`.
void CopyWithCarriageReturns(const std::string& path, const std::string& copyPath);

}  // namespace cli
