#include "speech_settings.h"

#include <gtest/gtest.h>

namespace speechd {
namespace {

TEST(SetLines, TakeWhatTheServerSends) {
    SpeechSettings settings;
    ASSERT_TRUE(ApplySettingLines(settings, {"pitch=-20", "pitch_range=0", "rate=50", "volume=-30",
                                             "punctuation_mode=all", "spelling_mode=on", "cap_let_recogn=icon",
                                             "voice=female2", "language=de", "synthesis_voice=NULL"}));
    SpeechSettings expected;
    expected.spelling = true;
    expected.capitals = CapitalStyle::Icon;
    expected.rate = 50;
    expected.pitch = -20;
    expected.volume = -30;
    expected.voiceType = "female2";
    expected.language = "de";
    EXPECT_EQ(settings, expected);

    // A later SET changes only what it names; NULL clears a text.
    ASSERT_TRUE(ApplySettingLines(settings, {"synthesis_voice=Susan", "language=NULL", "spelling_mode=off",
                                             "cap_let_recogn=spell"}));
    expected.synthesisVoice = "Susan";
    expected.language = "";
    expected.spelling = false;
    expected.capitals = CapitalStyle::Spell;
    EXPECT_EQ(settings, expected);
}

TEST(SetLines, NameTheLinesTheModuleLeavesAlone) {
    SpeechSettings settings;
    std::vector<std::string> unused;
    ASSERT_TRUE(ApplySettingLines(settings, {"rate=5", "pitch_range=0", "punctuation_mode=some", "spelling_mode=on",
                                             "cap_let_recogn=none", "voice_age=old"},
                                  &unused));
    EXPECT_EQ(unused, (std::vector<std::string>{"pitch_range=0", "punctuation_mode=some", "voice_age=old"}));
}

TEST(SetLines, HoldNumbersWithinTheirRange) {
    SpeechSettings settings;
    ASSERT_TRUE(ApplySettingLines(settings, {"rate=250", "pitch=-101", "volume=100"}));
    EXPECT_EQ(settings.rate, 100);
    EXPECT_EQ(settings.pitch, -100);
    EXPECT_EQ(settings.volume, 100);
}

class InvalidSetLine : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidSetLine, RefusesTheWholeSet) {
    SpeechSettings settings;
    EXPECT_FALSE(ApplySettingLines(settings, {"rate=40", GetParam()}));
    EXPECT_EQ(settings, SpeechSettings{});
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidSetLine,
                         ::testing::Values("rate=fast", "pitch=", "volume=1.5", "rate= 7x", "no equals sign",
                                           "voice=robot", "spelling_mode=yes", "cap_let_recogn=beep"));

}  // namespace
}  // namespace speechd
