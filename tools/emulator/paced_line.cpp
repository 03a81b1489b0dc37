#include "paced_line.h"

#include <algorithm>

namespace emulator {

void PacedLine::Write(std::string_view bytes, double now) {
    if (bytes.empty()) return;
    // An idle line starts the first byte now; a busy one after the last.
    if (head_ == queued_.size()) nextDue_ = std::max(now, lastTaken_) + byteSeconds_;
    queued_ += bytes;
}

std::optional<double> PacedLine::NextDue() const {
    if (head_ == queued_.size()) return std::nullopt;
    return nextDue_;
}

size_t PacedLine::Drop() {
    const size_t dropped = queued_.size() - head_;
    queued_.clear();
    head_ = 0;
    return dropped;
}

}  // namespace emulator
