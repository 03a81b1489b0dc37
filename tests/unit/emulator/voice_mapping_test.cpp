#include "voice_mapping.h"

#include <gtest/gtest.h>

namespace emulator {
namespace {

TEST(VoiceMapping, VoicesTakeTheVariantsOfTheirVoiceTypesInTheirLanguage) {
    const struct {
        int voice;
        int32_t language;
        const char* name;
    } cases[] = {
        {1, 1, "en-us+m1"}, {2, 44, "en+m2"}, {3, 49, "de+m3"}, {4, 33, "fr+f1"},
        {5, 1007, "ru+f2"}, {6, 42, "cs+f3"}, {0, 9999, "en-us+m1"},
    };
    for (const auto& row : cases) {
        DeviceVoice device;
        device.voice = row.voice;
        device.language = row.language;
        EXPECT_EQ(MapVoice(device).name, row.name);
    }
}

TEST(VoiceMapping, StepsGrowWithTheDevicesLevels) {
    DeviceVoice device;
    const EspeakVoice normal = MapVoice(device);
    EXPECT_EQ(normal.wordsPerMinute, 175);
    EXPECT_EQ(normal.amplitude, 100);
    device.speed = 1;
    EXPECT_EQ(MapVoice(device).wordsPerMinute, 88);
    device.speed = 9;
    EXPECT_EQ(MapVoice(device).wordsPerMinute, 263);
    device.pitch = '0';
    EXPECT_EQ(MapVoice(device).pitch, 0);
    device.pitch = 'H';
    EXPECT_EQ(MapVoice(device).pitch, 100);
    device.volume = '0';
    EXPECT_EQ(MapVoice(device).amplitude, 10);
}

TEST(VoiceMapping, TextComesInTheCodePageTheLanguageNames) {
    EXPECT_EQ(CodePageOf(1), 437);
    EXPECT_EQ(CodePageOf(7), 855);
    EXPECT_EQ(CodePageOf(1007), 866);
    EXPECT_EQ(CodePageOf(42), 895);
    EXPECT_EQ(CodePageOf(1042), 852);
    EXPECT_EQ(CodePageOf(90), 853);
    EXPECT_EQ(CodePageOf(10042), 865);
}

}  // namespace
}  // namespace emulator
