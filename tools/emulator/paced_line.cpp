#include "paced_line.h"

#include <algorithm>

namespace emulator {

void PacedLine::Write(std::string_view bytes, double now) {
    if (bytes.empty()) return;
    // An idle line starts the first byte now; a busy one after the last.
    if (queued_.empty()) nextDue_ = std::max(now, lastTaken_) + byteSeconds_;
    queued_ += bytes;
}

std::optional<double> PacedLine::NextDue() const {
    if (queued_.empty()) return std::nullopt;
    return nextDue_;
}

size_t PacedLine::Drop() {
    const size_t dropped = queued_.size();
    queued_.clear();
    return dropped;
}

}  // namespace emulator
