#include "speech_pace.h"

#include <algorithm>

namespace speechd {

namespace {

// The device says about 6 + 2 x speed characters a second.
double UsualSecondsPerCharacter(int32_t speed) { return 1.0 / (6.0 + 2.0 * std::clamp(speed, 1, 9)); }

// From a device that speaks at once to one ten times slower than usual.
constexpr double kFastest = 0.01;
constexpr double kSlowest = 10.0;

}  // namespace

void SpeechPace::StartMessage(int32_t speed, Clock::time_point start) {
    usualSecondsPerCharacter_ = UsualSecondsPerCharacter(speed);
    start_ = start;
}

void SpeechPace::Reached(size_t characters, Clock::time_point by) { Bound(characters, by, true); }

void SpeechPace::NotReached(size_t characters, Clock::time_point at) { Bound(characters, at, false); }

void SpeechPace::Bound(size_t characters, Clock::time_point at, bool upper) {
    if (characters == 0) return;
    const double seconds = std::chrono::duration<double>(at - start_).count();
    const double bound = std::clamp(seconds / (static_cast<double>(characters) * usualSecondsPerCharacter_),
                                    kFastest, kSlowest);
    factor_ = upper ? std::min(factor_, bound) : std::max(factor_, bound);
}

SpeechPace::Clock::time_point SpeechPace::ExpectedAt(size_t characters) const {
    const double seconds = static_cast<double>(characters) * usualSecondsPerCharacter_ * factor_;
    return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace speechd
