// Emacspeak's commands arrive one a line on standard input, in reads of any
// size. A line longer than the limit is not held: its bytes are let go as
// they come, and the line is given as too long once its end arrives, so
// that what follows it is read as ever.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace emacspeak {

struct Line {
    std::string text;    // without its line feed; empty when too long
    size_t length = 0;   // its bytes, line feed left out
    bool tooLong = false;
};

class LineSplitter {
public:
    using Sink = std::function<void(const Line&)>;

    explicit LineSplitter(size_t maxBytes) : maxBytes_(maxBytes) {}

    // Gives each line that `bytes` completes, in order.
    void Feed(std::string_view bytes, const Sink& sink);
    // At the end of input: a last line without its line feed still counts.
    void Finish(const Sink& sink);

private:
    void Take(std::string_view bytes);
    void Give(const Sink& sink);

    const size_t maxBytes_;
    std::string held_;
    size_t length_ = 0;  // of the line being read, held or not
};

}  // namespace emacspeak
