#include "settings_mapping.h"

#include <gtest/gtest.h>

#include "fake_synthesizer.h"
#include "text/language_table.h"

namespace speechd {
namespace {

struct ScaleCase {
    int value;
    host::Range range;
    int32_t middle;
    int32_t expected;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, PutsZeroAtTheVoicesOwnValue) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleAround(c.value, c.range, c.middle), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scaling,
                         ::testing::Values(
                             // speed 1 to 9 around a voice's 5
                             ScaleCase{-100, {1, 9}, 5, 1}, ScaleCase{-50, {1, 9}, 5, 3}, ScaleCase{0, {1, 9}, 5, 5},
                             ScaleCase{50, {1, 9}, 5, 7}, ScaleCase{100, {1, 9}, 5, 9},
                             // pitch 0 to 15 around Susan's 11: each side its own step
                             ScaleCase{-100, {0, 15}, 11, 0}, ScaleCase{-50, {0, 15}, 11, 5},
                             ScaleCase{30, {0, 15}, 11, 12}, ScaleCase{100, {0, 15}, 11, 15},
                             // rounding half away from the middle, and a middle outside the range
                             ScaleCase{25, {0, 15}, 9, 11}, ScaleCase{0, {1, 9}, 12, 9}, ScaleCase{250, {0, 15}, 9, 15}));

struct VoiceCase {
    const char* type;
    const char* synthesisVoice;
    const char* voice;
};

class VoiceChoice : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceChoice, PrefersTheNamedVoiceThenTheType) {
    const fake::FakeSynthesizer device;
    SpeechSettings settings;
    settings.voiceType = GetParam().type;
    settings.synthesisVoice = GetParam().synthesisVoice;
    EXPECT_EQ(MapSettings(settings, device.profile).voice, GetParam().voice);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceChoice,
                         ::testing::Values(VoiceCase{"male1", "", "John"}, VoiceCase{"male2", "", "Henry"},
                                           VoiceCase{"male3", "", "Sidney"}, VoiceCase{"female1", "", "Susan"},
                                           VoiceCase{"female2", "", "Carol"}, VoiceCase{"female3", "", "Laura"},
                                           VoiceCase{"child_male", "", "Sidney"},
                                           VoiceCase{"child_female", "", "Laura"},
                                           VoiceCase{"male1", "carol", "Carol"},
                                           // not a whole name: the type decides
                                           VoiceCase{"female1", "Car", "Susan"},
                                           VoiceCase{"female3", "Nobody", "Laura"}));

TEST(Mapping, ScalesAroundTheChosenVoice) {
    const fake::FakeSynthesizer device;
    SpeechSettings settings;
    settings.voiceType = "female1";  // Susan: speed 5, pitch 11, volume 9
    settings.rate = 100;
    settings.pitch = 0;
    settings.volume = -100;
    const DeviceSettings mapped = MapSettings(settings, device.profile);
    EXPECT_EQ(mapped.speed, 9);
    EXPECT_EQ(mapped.pitch, 11);
    EXPECT_EQ(mapped.volume, 0);
}

TEST(Mapping, FallsBackToTheDevicesFirstVoiceAndLanguage) {
    fake::FakeSynthesizer device;
    device.profile.voices = {{"Other", 3, 4, 5}};
    device.profile.languages = {"German", "French"};
    SpeechSettings settings;
    settings.language = "it";
    const DeviceSettings mapped = MapSettings(settings, device.profile);
    EXPECT_EQ(mapped.voice, "Other");
    EXPECT_EQ(mapped.speed, 3);
    EXPECT_EQ(mapped.language, "German");

    device.profile.languages.clear();
    EXPECT_EQ(MapSettings(settings, device.profile).language, "");
}

struct LanguageCase {
    const char* tag;
    std::vector<std::string> available;
    const char* language;  // empty: none
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, MatchesTheTagThenItsPrimaryLanguage) {
    const std::optional<std::string> found = host::DeviceLanguageFor(GetParam().tag, GetParam().available);
    EXPECT_EQ(found.value_or(""), GetParam().language);
}

const std::vector<std::string> kEmulatorLanguages = {"U S English", "UK English", "German"};

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageCase{"de", kEmulatorLanguages, "German"},
                      LanguageCase{"DE-at", kEmulatorLanguages, "German"},
                      LanguageCase{"en", kEmulatorLanguages, "U S English"},
                      LanguageCase{"en-GB", kEmulatorLanguages, "UK English"},
                      LanguageCase{"en_gb.UTF-8", kEmulatorLanguages, "UK English"},
                      LanguageCase{"en-AU", kEmulatorLanguages, "U S English"},
                      LanguageCase{"en-US", {"UK English"}, "UK English"},
                      LanguageCase{"fr", kEmulatorLanguages, ""},
                      LanguageCase{"es-MX", {"Castillian Spanish", "Latin American Spanish"}, "Latin American Spanish"},
                      LanguageCase{"es-AR", {"Castillian Spanish", "Latin American Spanish"}, "Castillian Spanish"},
                      LanguageCase{"pt-BR", {"Portuguese", "Brazilian Portuguese"}, "Brazilian Portuguese"},
                      LanguageCase{"nb", {"Norwegan"}, "Norwegan"},
                      LanguageCase{"hr", {"Serbo-Croat (codepage 852)"}, "Serbo-Croat (codepage 852)"},
                      LanguageCase{"ru", {"Russian (codepage 855)"}, "Russian (codepage 855)"},
                      LanguageCase{"c", kEmulatorLanguages, ""}, LanguageCase{"", kEmulatorLanguages, ""}));

// Every language the synthesizer can report, as the driver names them.
const char* const kDeviceLanguages[] = {
    "U S English", "Russian (codepage 855)", "Russian (codepage 866)", "Arabic", "Greek", "Dutch", "French",
    "Castillian Spanish", "Catalan", "Hungarian", "Serbo-Croat (codepage 852)", "Croatian (codepage 437)",
    "Italian", "Romanian", "Czech (codepage 895)", "Czech (codepage 852)", "Slovak (codepage 865)",
    "Slovak (codepage 852)", "UK English", "Welsh", "Danish", "Swedish", "Norwegan", "Polish", "German",
    "Latin American Spanish", "Brazilian Portuguese", "Malay", "Indonesian", "Maori",
    "Japanese (Roma-ji or Hepburn)", "Chinese (???]", "Turkish (codepage 853)", "Iranian", "Swahili", "Icelandic",
    "Portuguese", "Irish", "Maltese (codepage 853)", "Finnish", "Bulgarian", "Lithuanian", "Latvian", "Estonian",
    "Slovene", "Hebrew"};

TEST(LanguageTable, GivesEveryDeviceLanguageATagThatLeadsBackToIt) {
    for (const char* name : kDeviceLanguages) {
        const std::string tag = host::TagForDeviceLanguage(name);
        EXPECT_FALSE(tag.empty()) << name;
        EXPECT_EQ(host::DeviceLanguageFor(tag, {name}).value_or(""), name) << tag;
    }
    EXPECT_EQ(host::TagForDeviceLanguage("U S English"), "en-US");
    EXPECT_EQ(host::TagForDeviceLanguage("Latin American Spanish"), "es-419");
    EXPECT_EQ(host::TagForDeviceLanguage("Klingon"), "");
}

}  // namespace
}  // namespace speechd
