// Shows how far speech has got: a bar redrawn in place on a terminal, plain
// lines when the output goes to a file or a pipe, nothing when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace cli {

enum class ProgressStyle { Bar, Lines, Quiet };

// The bar for a terminal line of `width` columns: "[####....] 3/8 words  now".
// A total of 0 is not known (a text still arriving): "3 words  now".
std::string FormatBar(uint64_t spoken, uint64_t total, const std::string& speakingNow, size_t width);
// A plain line: "3/8 words: now", or "3 words: now".
std::string FormatLine(uint64_t spoken, uint64_t total, const std::string& speakingNow);

class ProgressDisplay {
public:
    ProgressDisplay(ProgressStyle style, std::ostream& out, size_t width) : style_(style), out_(out), width_(width) {}

    // Shows the state if it differs from what is shown.
    void Update(uint64_t spoken, uint64_t total, const std::string& speakingNow);
    // Ends the display with a last line.
    void Finish(uint64_t spoken, uint64_t total);
    // A note between progress lines (on a terminal, below the bar).
    void Note(const std::string& text);

private:
    ProgressStyle style_;
    std::ostream& out_;
    size_t width_;
    std::string shown_;
    bool barOnScreen_ = false;
};

// Bar on a terminal, lines otherwise, with the terminal's width.
ProgressStyle StyleForStandardOutput(bool quiet);
size_t TerminalWidth();

}  // namespace cli
