// The re-open rule: a device that was lost is looked for again at most every
// 2 s, counted from the end of the last attempt (an Open of a device that is
// there and silent takes the driver's language queries, about 2 s, so counted
// from its start it would be tried without a pause), and it is back only once
// the synthesizer answers. The first attempt after a loss may come at once,
// but for a device that stopped answering: that was the last attempt.
#pragma once

#include <chrono>
#include <optional>

namespace host::speech {

class ReopenRule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{2000};

    // An attempt ended at `at`.
    void Tried(Clock::time_point at) { lastEnded_ = at; }
    // The device was lost: nothing tried since.
    void Lost() { lastEnded_.reset(); }
    bool Due(Clock::time_point now) const { return !lastEnded_ || now >= NextAt(); }
    Clock::time_point NextAt() const { return lastEnded_ ? *lastEnded_ + kInterval : Clock::time_point(); }

private:
    std::optional<Clock::time_point> lastEnded_;
};

}  // namespace host::speech
