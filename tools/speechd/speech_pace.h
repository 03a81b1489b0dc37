// How fast the device speaks, learnt from its answers to the position query,
// so that the module asks how far it has got only when something is due
// instead of every few milliseconds: each query takes 5 bytes of a line that
// the text needs too.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace speechd {

class SpeechPace {
public:
    using Clock = std::chrono::steady_clock;

    // A message at the device's speed `speed` (1 to 9) began at `start`.
    void StartMessage(int32_t speed, Clock::time_point start);
    // The device had spoken `characters` of the message by `by` at the latest.
    void Reached(size_t characters, Clock::time_point by);
    // The device had not yet spoken `characters` at `at`.
    void NotReached(size_t characters, Clock::time_point at);
    // When the device should have spoken `characters` of the message.
    Clock::time_point ExpectedAt(size_t characters) const;

private:
    // What is learnt, as a share of the speed's usual time, kept from one
    // message to the next.
    void Bound(size_t characters, Clock::time_point at, bool upper);

    double usualSecondsPerCharacter_ = 1.0 / 16;
    double factor_ = 1.0;
    Clock::time_point start_;
};

}  // namespace speechd
