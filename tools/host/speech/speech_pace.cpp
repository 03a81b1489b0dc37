#include "speech/speech_pace.h"

#include <algorithm>
#include <cmath>

namespace host::speech {

namespace {

using Seconds = std::chrono::duration<double>;

// From a device that speaks at once to one ten times slower than usual.
constexpr double kFastest = 0.01;
constexpr double kSlowest = 10.0;
// A reach whose time is known to this share of the stretch before it
// teaches how fast the device speaks.
constexpr double kKnownWellEnough = 0.1;
// A shorter stretch says more about how soon the device starts after a
// write or a stop than about how fast it speaks.
constexpr double kShortestStretch = 1.5;
// How much each new sample counts.
constexpr double kFactorWeight = 0.5;
constexpr double kErrorWeight = 0.3;
// How far the device's start may lie from where it is expected.
constexpr Seconds kStartSpread{0.03};
// A start's delay is learnt from a reach known this closely.
constexpr Seconds kStartKnown{0.02};
// Below this, errors are the query's own.
constexpr Seconds kLeastUncertainty{0.016};

SpeechPace::Clock::duration Of(Seconds seconds) {
    return std::chrono::duration_cast<SpeechPace::Clock::duration>(seconds);
}

}  // namespace

double SpeechPace::UsualSeconds(size_t characters, int32_t speed) {
    return static_cast<double>(characters) / (6.0 + 2.0 * std::clamp(speed, 1, 9));
}

void SpeechPace::Start(double usual, Clock::time_point at) {
    anchorUsual_ = usual;
    anchorTime_ = at;
    anchorSpread_ = Of(kStartSpread);
    anchorIsStart_ = true;
}

SpeechPace::Clock::time_point SpeechPace::ExpectedAt(double usual) const {
    return anchorTime_ + (anchorIsStart_ ? startDelay_ : Clock::duration()) +
           Of(Seconds(std::max(0.0, usual - anchorUsual_) * factor_));
}

SpeechPace::Clock::duration SpeechPace::Uncertainty(double usual) const {
    const Seconds missed(std::max(0.0, usual - anchorUsual_) * factor_ * relativeError_);
    return std::max(Of(missed) + anchorSpread_, Of(kLeastUncertainty));
}

void SpeechPace::Reached(double usual, Clock::time_point notBefore, Clock::time_point by) {
    const Clock::time_point expected = ExpectedAt(usual);
    const Clock::duration spread = (by - notBefore) / 2;
    const Clock::time_point middle = notBefore + spread;
    const double stretch = usual - anchorUsual_;
    // From a start, a reach known to a tick or two tells how soon the device
    // began; from a reach known well against the stretch, how fast it
    // speaks: a start's time says nothing of that.
    if (anchorIsStart_ && spread <= Of(kStartKnown)) {
        const Clock::duration delay = middle - anchorTime_ - Of(Seconds(std::max(0.0, stretch) * factor_));
        startDelay_ += (std::max(delay, Clock::duration()) - startDelay_) / 2;
    }
    const double taken = Seconds(middle - anchorTime_).count();
    const bool known = stretch >= kShortestStretch && taken > 0 &&
                       Seconds(spread + anchorSpread_).count() <= kKnownWellEnough * taken;
    if (known) {
        const double expectedSeconds = std::max(stretch * factor_, 1e-3);
        const double missed = std::abs(Seconds(middle - expected).count()) / expectedSeconds;
        relativeError_ += kErrorWeight * (std::min(missed, 1.0) - relativeError_);
        if (!anchorIsStart_) factor_ += kFactorWeight * (std::clamp(taken / stretch, kFastest, kSlowest) - factor_);
    }
    // A reach known only roughly that the expectation fits teaches nothing:
    // the point known before stands.
    if (!known && spread > Of(kStartKnown) && expected >= notBefore && expected <= by) return;
    anchorUsual_ = usual;
    anchorTime_ = spread <= Of(kStartKnown) || known ? middle : std::clamp(expected, notBefore, by);
    anchorSpread_ = spread;
    anchorIsStart_ = false;
}

}  // namespace host::speech
