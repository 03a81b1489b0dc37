#include "line_splitter.h"

namespace emacspeak {

void LineSplitter::Take(std::string_view bytes) {
    if (length_ + bytes.size() <= maxBytes_) {
        held_.append(bytes);
    } else {
        // Too long already: nothing of it is kept.
        std::string().swap(held_);
    }
    length_ += bytes.size();
}

void LineSplitter::Give(const Sink& sink) {
    Line line;
    line.length = length_;
    line.tooLong = length_ > maxBytes_;
    if (!line.tooLong) line.text.swap(held_);
    held_.clear();
    length_ = 0;
    sink(line);
}

void LineSplitter::Feed(std::string_view bytes, const Sink& sink) {
    for (size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
        Take(bytes.substr(0, end));
        Give(sink);
        bytes.remove_prefix(end + 1);
    }
    Take(bytes);
}

void LineSplitter::Finish(const Sink& sink) {
    if (length_ > 0) Give(sink);
}

}  // namespace emacspeak
