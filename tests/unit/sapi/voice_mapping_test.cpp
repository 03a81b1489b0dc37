// SAPI's rate, volume and pitch onto the device's ranges.
#include <gtest/gtest.h>

#include "voice_mapping.h"

namespace {

const host::Range kSpeeds{1, 9};
const host::Range kVolumes{0, 17};
const host::Range kPitches{0, 17};

TEST(VoiceMapping, RateIsLinearOnEachSideOfTheDevicesDefault) {
    struct Case {
        long rate;
        int32_t normal;
        int32_t speed;
    };
    const Case cases[] = {
        {0, 5, 5}, {-10, 5, 1}, {10, 5, 9}, {-5, 5, 3}, {5, 5, 7},
        // A default off the middle: each side reaches its end.
        {0, 3, 3}, {-10, 3, 1}, {-5, 3, 2}, {10, 3, 9}, {5, 3, 6},
        // Outside SAPI's range: the nearest end.
        {-25, 5, 1}, {25, 5, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sapi::DeviceSpeed(c.rate, c.normal, kSpeeds), c.speed) << "rate " << c.rate << ", normal " << c.normal;
    }
}

TEST(VoiceMapping, VolumeFillsTheDevicesRangeWithTheTopAtAHundred) {
    const std::pair<unsigned long, int32_t> cases[] = {{0, 0}, {100, 17}, {50, 9}, {10, 2}, {150, 17}};
    for (const auto& [volume, device] : cases) EXPECT_EQ(sapi::DeviceVolume(volume, kVolumes), device) << volume;
    EXPECT_EQ(sapi::DeviceVolume(100, {3, 9}), 9);
    EXPECT_EQ(sapi::DeviceVolume(0, {3, 9}), 3);
}

TEST(VoiceMapping, PitchStepsAroundTheVoicesOwnAndIsHeldInRange) {
    const std::tuple<long, int32_t, int32_t> cases[] = {
        {0, 8, 8}, {3, 8, 11}, {-3, 8, 5}, {10, 8, 17}, {-10, 8, 0}, {10, 12, 17}, {-10, 4, 0}, {-40, 8, 0},
    };
    for (const auto& [adjustment, voice, device] : cases) {
        EXPECT_EQ(sapi::DevicePitch(adjustment, voice, kPitches), device) << adjustment << " around " << voice;
    }
}

TEST(VoiceMapping, BaseAndFragmentValuesCombine) {
    EXPECT_EQ(sapi::CombinedRate(3, 4), 7);
    EXPECT_EQ(sapi::CombinedRate(8, 8), 10);
    EXPECT_EQ(sapi::CombinedRate(-8, -8), -10);
    EXPECT_EQ(sapi::CombinedVolume(100, 100), 100u);
    EXPECT_EQ(sapi::CombinedVolume(50, 50), 25u);
    EXPECT_EQ(sapi::CombinedVolume(0, 100), 0u);
    EXPECT_EQ(sapi::CombinedVolume(100, 300), 100u);
}

}  // namespace
