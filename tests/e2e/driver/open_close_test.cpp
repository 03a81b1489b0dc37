// Open and Close against the emulator: what the synthesizer receives, the
// defaults and the settings file beside the library, the port's life.
#include <fstream>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace e2e {
namespace {

using host::Entry;

const std::string kReset = " @D0 @Q0 \r";
const std::string kLanguageQuery("@L\r\0", 4);

class OpenClose : public DriverTest {};

TEST_F(OpenClose, SendsTheResetStringThenAsksForLanguages) {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(Escaped(Received()), Escaped(kReset + kLanguageQuery));
    EXPECT_EQ(driver.Languages(), (std::vector<std::string>{"U S English", "UK English", "German"}));
    EXPECT_EQ(driver.Text<Entry::GetSynthName>(), "TALVERN");
}

TEST_F(OpenClose, ASilentSynthesizerIsAskedTwiceAndOpenStillSucceeds) {
    emulator.SetLanguageReply(ScriptedReply::Withheld());
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(Escaped(Received()), Escaped(kReset + kLanguageQuery + kLanguageQuery));
    EXPECT_TRUE(driver.Languages().empty());
    EXPECT_EQ(driver.Call<Entry::QueryLanguages>(), 148);
}

TEST_F(OpenClose, DefaultsWithoutASettingsFile) {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 5);
    EXPECT_EQ(driver.Call<Entry::GetVolume>(), 9);
    EXPECT_EQ(driver.Call<Entry::GetPitch>(), 8);
    EXPECT_EQ(driver.Call<Entry::GetPunctuation>(), 0);
    EXPECT_EQ(driver.Call<Entry::GetUpperCasePitchIncrement>(), 50);
    EXPECT_EQ(driver.Text<Entry::GetVoiceName>(), "John");
    EXPECT_EQ(driver.Text<Entry::GetLanguage>(), "English");
    EXPECT_EQ(driver.Call<Entry::GetSpeedIncrease>(), 1u);
    EXPECT_EQ(driver.Call<Entry::GetPitchIncrease>(), 1);
    EXPECT_EQ(driver.Call<Entry::GetVolumeIncrease>(), 1u);
    EXPECT_EQ(driver.Call<Entry::GetMinWordsInClause>(), 10);
    EXPECT_EQ(driver.Call<Entry::GetMaxWordsInClause>(), 50);
    EXPECT_EQ(driver.Call<Entry::GetMaxIndexDiff>(), 10);
    EXPECT_EQ(driver.Call<Entry::GetWordsCapacity>(), 100);
    EXPECT_EQ(driver.Call<Entry::GetWordsForceSpeak>(), 80);
    EXPECT_EQ(driver.Call<Entry::GetWordsAverageLength>(), 20);
    EXPECT_EQ(driver.Voices(), (std::vector<std::string>{"John", "Henry", "Sidney", "Susan", "Carol", "Laura"}));
}

TEST_F(OpenClose, ReadsTheSettingsFileBesideTheLibrary) {
    const std::string longLanguage(200, 'x');
    LibraryWithSettings copy(
        "[defaultvalues]\r\nSPEED=20\r\nPitch=70000\r\nVoiceName=\r\nLanguage=" + longLanguage +
        "\r\n[General]\r\nSpeedIncrease=2\r\nwordscapacity=70000\r\n");
    Reload(copy.library());
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 20);  // values are not held within the ranges
    EXPECT_EQ(driver.Call<Entry::GetPitch>(), 4464);
    EXPECT_EQ(driver.Call<Entry::GetWordsCapacity>(), 4464);
    EXPECT_EQ(driver.Text<Entry::GetVoiceName>(), "");
    EXPECT_EQ(driver.Text<Entry::GetLanguage>(), longLanguage.substr(0, 127));
    EXPECT_EQ(driver.Call<Entry::GetSpeedIncrease>(), 2u);
    EXPECT_EQ(driver.Call<Entry::GetVolume>(), 9);

    // InitRanges puts the increases back to 1; the next Open reads the file again.
    driver.Call<Entry::InitRanges>();
    EXPECT_EQ(driver.Call<Entry::GetSpeedIncrease>(), 1u);
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeedIncrease>(), 2u);
}

// A library deep below Program Files or a home folder: its settings and its
// character sections come from beside it, not from a file named after a
// folder with a "." in its name.
TEST_F(OpenClose, ALongPathWithDotsInFolderNamesReadsTheFileBesideTheLibrary) {
#ifdef _WIN32
    const size_t pathLength = 240;  // MAX_PATH is 260
#else
    const size_t pathLength = 400;
#endif
    LibraryWithSettings copy("[DefaultValues]\r\nSpeed=3\r\n[AnsiToOem German]\r\na=b\r\n", pathLength);
    ASSERT_EQ(copy.library().size(), pathLength) << copy.library();
    // What the last "." of the whole path used to name.
    const std::string folderNamed = copy.library().substr(0, copy.library().find(".x")) + ".TVS";
    std::ofstream(folderNamed, std::ios::binary) << "[DefaultValues]\r\nSpeed=8\r\n[AnsiToOem German]\r\na=c\r\n";

    Reload(copy.library());
    emulator.SetRate(0);
    OpenAndForget();
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 3);
    driver.LanguageCommand("German");
    Forget();
    driver.Speak("a");
    EXPECT_EQ(Escaped(ReceiveAtLeast(1)), "b");
}

TEST_F(OpenClose, ReadSettingsWithAnotherFileReplacesOnlyTheKeysItHolds) {
    LibraryWithSettings copy("[DefaultValues]\r\nSpeed=3\r\nVolume=4\r\n");
    Reload(copy.library());
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    LibraryWithSettings other("[DefaultValues]\r\nVolume=12\r\n");
    std::string otherPath = other.library();
    otherPath = otherPath.substr(0, otherPath.rfind('.')) + ".TVS";
    EXPECT_EQ(driver.Call<Entry::ReadSettings>(otherPath.c_str()), 0);
    EXPECT_EQ(driver.Call<Entry::GetVolume>(), 12);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 3);
}

TEST_F(OpenClose, ASecondOpenKeepsThePortAndResetsTheSynthesizerAgain) {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    const std::string lineBefore = emulator.Line();
    Forget();
    std::string other = emulator.PortDescription();
    other = other.substr(0, other.find(':')) + ":19200,e,7,2";
    ASSERT_EQ(driver.Open(other), 0);
    EXPECT_EQ(Escaped(Received()), Escaped(kReset + kLanguageQuery));
    EXPECT_EQ(emulator.Line(), lineBefore);
}

TEST_F(OpenClose, CloseTwiceAndTheVoicesStayListed) {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Close(), 0);
    EXPECT_EQ(driver.Close(), 0);
    EXPECT_EQ(driver.Voices().size(), 6u);
    EXPECT_EQ(driver.VoiceCommand("susan"), " @V4 @D0 @Q0 ");
    // After Close a new Open sets up a new port.
    EXPECT_EQ(driver.Open(emulator.PortDescription()), 0);
}

TEST_F(OpenClose, UnloadingWithThePortOpenReleasesTheDevice) {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    Reload(LibraryUnderTest());  // unloads without Close: the driver's destructor closes the port
    EXPECT_EQ(driver.Open(emulator.PortDescription()), 0);
}

TEST_F(OpenClose, AMissingDeviceGives143AfterTheSettingsWereRead) {
    LibraryWithSettings copy("[DefaultValues]\r\nSpeed=7\r\n");
    Reload(copy.library());
    std::string missing = emulator.PortDescription();
    missing = missing.substr(0, missing.find(':'));
    missing = (missing.rfind("COM", 0) == 0 ? std::string("COM42") : missing + "-missing") + ":9600,n,8,1";
    EXPECT_EQ(driver.Open(missing), 143);
    EXPECT_EQ(driver.Text<Entry::GetSynthName>(), "TALVERN");
    EXPECT_TRUE(driver.Voices().empty());
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 7);
    EXPECT_EQ(driver.Call<Entry::QueryLanguages>(), 148);  // no port: nothing to ask
}

}  // namespace
}  // namespace e2e
