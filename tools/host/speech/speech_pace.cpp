#include "speech/speech_pace.h"

#include <algorithm>
#include <cmath>

namespace host::speech {

namespace {

using Seconds = std::chrono::duration<double>;

// From a device that speaks at once to one ten times slower than usual.
constexpr double kFastest = 0.01;
constexpr double kSlowest = 10.0;
// A reach known within this is known well enough to learn from.
constexpr Seconds kExact{0.04};
// Too short a stretch says more about the query's timing than the pace.
constexpr double kShortestStretch = 0.3;
// How much each new sample counts.
constexpr double kFactorWeight = 0.5;
constexpr double kErrorWeight = 0.3;
// Where the device's start is known only roughly.
constexpr Seconds kStartUncertainty{0.06};
// Below this, errors are the query's own.
constexpr Seconds kLeastUncertainty{0.016};

}  // namespace

double SpeechPace::UsualSeconds(size_t characters, int32_t speed) {
    return static_cast<double>(characters) / (6.0 + 2.0 * std::clamp(speed, 1, 9));
}

void SpeechPace::Start(double usual, Clock::time_point at) {
    anchorUsual_ = usual;
    anchorTime_ = at;
    anchorExact_ = false;
}

SpeechPace::Clock::time_point SpeechPace::ExpectedAt(double usual) const {
    const double seconds = std::max(0.0, usual - anchorUsual_) * factor_;
    return anchorTime_ + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}

SpeechPace::Clock::duration SpeechPace::Uncertainty(double usual) const {
    Seconds uncertainty(std::max(0.0, usual - anchorUsual_) * factor_ * relativeError_);
    if (!anchorExact_) uncertainty += kStartUncertainty;
    return std::chrono::duration_cast<Clock::duration>(std::max(uncertainty, kLeastUncertainty));
}

void SpeechPace::Reached(double usual, Clock::time_point notBefore, Clock::time_point by) {
    const Clock::time_point expected = ExpectedAt(usual);
    const bool exact = by - notBefore <= kExact;
    // Known to a tick or two: the middle; else the expectation, as far as
    // the answers allow.
    const Clock::time_point at = exact ? notBefore + (by - notBefore) / 2 : std::clamp(expected, notBefore, by);
    const double stretch = usual - anchorUsual_;
    if (exact && stretch >= kShortestStretch) {
        const double taken = Seconds(at - anchorTime_).count();
        if (anchorExact_) {
            const double sample = std::clamp(taken / stretch, kFastest, kSlowest);
            factor_ += kFactorWeight * (sample - factor_);
        }
        const double missed = std::abs(Seconds(at - expected).count()) / std::max(stretch * factor_, 1e-3);
        relativeError_ += kErrorWeight * (std::min(missed, 1.0) - relativeError_);
    }
    anchorUsual_ = usual;
    anchorTime_ = at;
    anchorExact_ = exact;
}

}  // namespace host::speech
