// How fast the device speaks, learnt from when it reaches marks, so that the
// engine asks how far it has got when something is due instead of every few
// milliseconds: each query takes 5 bytes of a line that the text needs too.
// Times are counted in a text's usual seconds, what the device takes for it
// at its speed by the usual rate; the pace learns how real seconds compare.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace host::speech {

class SpeechPace {
public:
    using Clock = std::chrono::steady_clock;

    // The device says about 6 + 2 x speed characters a second (speed 1 to 9).
    static double UsualSeconds(size_t characters, int32_t speed);

    // The device began to speak, from silence, at point `usual` of what it
    // was given, at about `at`.
    void Start(double usual, Clock::time_point at);
    // The device reached point `usual` after `notBefore` and by `by`.
    void Reached(double usual, Clock::time_point notBefore, Clock::time_point by);
    // When the device should reach point `usual`.
    Clock::time_point ExpectedAt(double usual) const;
    // How far off ExpectedAt(usual) may be, by the errors seen so far.
    Clock::duration Uncertainty(double usual) const;

private:
    // Real seconds for a usual one, kept from one sequence to the next.
    double factor_ = 1.0;
    // The share of a stretch's expected time by which expectations missed.
    double relativeError_ = 0.25;
    // The last point known, and whether its time is known to a tick or two.
    double anchorUsual_ = 0;
    Clock::time_point anchorTime_;
    bool anchorExact_ = false;
};

}  // namespace host::speech
