// What a host may pass that is far larger than anything the driver expects:
// a text of ten megabytes, names and a settings path of 10,000 characters.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "stopwatch.h"

namespace e2e {
namespace {

using host::Entry;

constexpr size_t kLongTextBytes = 10 * 1024 * 1024;
constexpr size_t kLongName = 10000;

// Ten megabytes of words, then a mark.
const std::string& LongText() {
    static const std::string text = [] {
        std::string words;
        while (words.size() < kLongTextBytes) words += "a great many words to say ";
        return words + "\x1b" "777\x1b";
    }();
    return text;
}

class LargeInput : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        emulator.SetRate(0);
        emulator.SetIndexReply(ScriptedReply::Withheld());
    }
};

TEST_F(LargeInput, TenMegabytesWithoutAPort) {
    struct {
        const char* what;
        std::string text;
        int32_t lastMark;
    } const cases[] = {
        {"words", LongText(), 777},
        // Every pair of ESC is a mark: the text that grows the most.
        {"ESC only", std::string(kLongTextBytes, '\x1b') + "\x1b" "776\x1b", 776},
    };
    for (const auto& row : cases) {
        int32_t result = -1;
        const auto took = TimeOf([&] { result = driver.Speak(row.text); });
        EXPECT_EQ(result, 0) << row.what;
        std::cout << "Speak of " << row.text.size() << " bytes of " << row.what << " without a port: " << took.count()
                  << " ms\n";
        // The marks were walked all the same.
        OpenAndForget();
        EXPECT_EQ(PositionWithNothingPending(), std::vector<int32_t>{row.lastMark}) << row.what;
        driver.Close();
    }
}

TEST_F(LargeInput, TenMegabytesReachTheDeviceWhole) {
    OpenAndForget();
    int32_t result = -1;
    const auto took = TimeOf([&] { result = driver.Speak(LongText()); });
    EXPECT_EQ(result, 0);
    std::cout << "Speak of " << LongText().size() << " bytes to the emulator: " << took.count() << " ms\n";
    const std::string expected = LongText().substr(0, LongText().size() - 5) + " @I+ ";
    const std::string received = ReceiveAtLeast(expected.size());
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the bytes differ from the text";
    EXPECT_EQ(PositionWithNothingPending(), std::vector<int32_t>{777});
}

TEST_F(LargeInput, NamesOfTenThousandCharactersMatchNothing) {
    OpenAndForget();
    for (const std::string& start : {std::string(), std::string("John"), std::string("German")}) {
        const std::string name = start + std::string(kLongName - start.size(), 'x');
        EXPECT_EQ(driver.VoiceCommand(name), "") << start;
        EXPECT_EQ(driver.Call<Entry::GetVoicePitch>(name.c_str()), -1) << start;
        EXPECT_EQ(driver.Call<Entry::GetVoiceSpeed>(name.c_str()), -1) << start;
        EXPECT_EQ(driver.Call<Entry::GetVoiceVolume>(name.c_str()), -1) << start;
        EXPECT_EQ(driver.LanguageCommand(name), "") << start;
    }
    // Nothing was loaded or changed by them.
    EXPECT_EQ(driver.VoiceCommand("john"), " @V1 @D0 @Q0 ");
    driver.Speak("plain");
    EXPECT_EQ(ReceiveAtLeast(5), "plain");
}

TEST_F(LargeInput, ASettingsPathOfTenThousandCharactersIsAMissingFile) {
    LibraryWithSettings copy("[DefaultValues]\r\nSpeed=3\r\nVoiceName=Carol\r\n");
    Reload(copy.library());
    OpenAndForget();
    const std::string folder = std::filesystem::path(copy.library()).parent_path().string();
    const std::string path = folder + "/" + std::string(kLongName, 'x') + ".TVS";
    EXPECT_EQ(driver.Call<Entry::ReadSettings>(path.c_str()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 3);
    EXPECT_EQ(driver.Text<Entry::GetVoiceName>(), "Carol");
    EXPECT_EQ(driver.Call<Entry::GetVolume>(), 9);
}

}  // namespace
}  // namespace e2e
