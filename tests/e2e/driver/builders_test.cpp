// The inline commands the driver builds for the host, and the voice table.
#include <cstdint>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace e2e {
namespace {

using host::Entry;

using Builder = std::string (host::DriverLibrary::*)(uint32_t) const;

struct BuilderCase {
    Builder build;
    uint32_t argument;
    std::string command;
};

TEST_F(DriverTest, BuildersBeforeAnyRangeIsSet) {
    EXPECT_EQ(driver.SpeedCommand(5), " @W0 ");
    EXPECT_EQ(driver.PitchCommand(5), " @F0 ");
    EXPECT_EQ(driver.VolumeCommand(5), " @A0 ");
}

TEST_F(DriverTest, BuildersHoldTheirValuesWithinTheRanges) {
    driver.Call<Entry::InitRanges>();
    const BuilderCase cases[] = {
        {&host::DriverLibrary::IndexCommand, 70000, "\x1b" "4464\x1b"},
        {&host::DriverLibrary::IndexCommand, 65536, "\x1b" "0\x1b"},
        {&host::DriverLibrary::IndexCommand, 0xFFFFFFFF, "\x1b" "65535\x1b"},
        {&host::DriverLibrary::SpeedCommand, 0, " @W1 "},
        {&host::DriverLibrary::SpeedCommand, 5, " @W5 "},
        {&host::DriverLibrary::SpeedCommand, 12, " @W9 "},
        {&host::DriverLibrary::SpeedCommand, 65537, " @W9 "},  // all 32 bits compared
        {&host::DriverLibrary::SpeedCommand, 0xFFFFFFFF, " @W9 "},
        {&host::DriverLibrary::PitchCommand, 10, " @FA "},
        {&host::DriverLibrary::PitchCommand, 65541, " @F5 "},  // the low 16 bits only
        {&host::DriverLibrary::PitchCommand, 0xFFFFFFFF, " @FF "},
        {&host::DriverLibrary::VolumeCommand, 16, " @AF "},
        {&host::DriverLibrary::VolumeCommand, 0, " @A0 "},
        {&host::DriverLibrary::VolumeCommand, 0xFFFFFFFF, " @AF "},
    };
    for (const BuilderCase& row : cases) {
        EXPECT_EQ((driver.*row.build)(row.argument), row.command) << row.command << " from " << row.argument;
    }
    EXPECT_EQ(driver.Text<Entry::FlushCommand>(), "\r");
}

TEST_F(DriverTest, BuildersShareOneBufferAndNamesAnother) {
    const char* speed = driver.Call<Entry::SpeedCommand>(uint32_t{3});
    const char* pitch = driver.Call<Entry::PitchCommand>(uint32_t{3});
    EXPECT_EQ(speed, pitch);
    const char* voice = driver.Call<Entry::GetVoiceName>();
    const char* language = driver.Call<Entry::GetLanguage>();
    EXPECT_EQ(voice, language);
    EXPECT_NE(voice, speed);
}

struct VoiceCase {
    std::string name;
    std::string command;
    int16_t pitch;
    int32_t speed;
    int32_t volume;
};

TEST_F(DriverTest, VoicesAreFoundByTheBeginningOfTheirName) {
    EXPECT_TRUE(driver.Voices().empty());
    EXPECT_EQ(driver.VoiceCommand(""), "");
    EXPECT_EQ(driver.Call<Entry::GetVoicePitch>("John"), -1);
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    const VoiceCase cases[] = {
        {"", " @V1 @D0 @Q0 ", 8, 5, 9},
        {"s", " @V3 @D0 @Q0 ", 9, 5, 9},
        {"SUSAN", " @V4 @D0 @Q0 ", 11, 5, 9},
        {"carol", " @V5 @D0 @Q0 ", 10, 5, 9},
        {"la", " @V6 @D0 @Q0 ", 12, 5, 9},
        {"Johnny", "", -1, -1, -1},
        {"x", "", -1, -1, -1},
    };
    for (const VoiceCase& row : cases) {
        EXPECT_EQ(driver.VoiceCommand(row.name), row.command) << row.name;
        EXPECT_EQ(driver.Call<Entry::GetVoicePitch>(row.name.c_str()), row.pitch) << row.name;
        EXPECT_EQ(driver.Call<Entry::GetVoiceSpeed>(row.name.c_str()), row.speed) << row.name;
        EXPECT_EQ(driver.Call<Entry::GetVoiceVolume>(row.name.c_str()), row.volume) << row.name;
    }
}

}  // namespace
}  // namespace e2e
