#include "speech_rate.h"

#include <gtest/gtest.h>

#include <vector>

namespace emacspeak {
namespace {

constexpr host::Range kSpeeds{1, 9};

TEST(SpeechRate, PutsTheTenGenericLevelsOnTheNineSpeedsInOrderWithTheDefaultOnTheDevicesDefault) {
    std::vector<int32_t> speeds;
    for (int level = 0; level < 10; ++level) speeds.push_back(DeviceSpeedForRate(50 + 8 * level, 5, kSpeeds));
    EXPECT_EQ(speeds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
    EXPECT_EQ(DeviceSpeedForRate(kDefaultRate, 5, kSpeeds), 5);
}

TEST(SpeechRate, HoldsAnyRateWithinTheRangeAndFollowsTheDevicesDefault) {
    struct Case {
        double rate;
        int32_t defaultSpeed;
        int32_t speed;
    };
    for (const Case& c : {Case{-1e300, 5, 1}, Case{0, 5, 1}, Case{74.9, 5, 4}, Case{82.9, 5, 5}, Case{83, 5, 6},
                          Case{1e300, 5, 9}, Case{75, 7, 7}, Case{99, 7, 9}, Case{75, 2, 2}, Case{66, 2, 1}}) {
        EXPECT_EQ(DeviceSpeedForRate(c.rate, c.defaultSpeed, kSpeeds), c.speed) << c.rate << " " << c.defaultSpeed;
    }
}

}  // namespace
}  // namespace emacspeak
