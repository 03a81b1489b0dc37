// Settings files that are no settings files, or stop being there: Open and
// LanguageCommand go on, with the defaults wherever the file gives nothing.
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "driver_fixture.h"
#include "stopwatch.h"

namespace e2e {
namespace {

using host::Entry;

constexpr size_t kMegabyte = 1024 * 1024;
const std::string kLanguage = "UK English";
const std::string kLanguageCommand = "\r@=2\r" + std::string(102, ' ');
// Speed 3, and "a" sent as "b" in the language above.
const std::string kSections = "[DefaultValues]\r\nSpeed=3\r\n[AnsiToOem UK English]\r\na=b\r\n";

std::filesystem::path SettingsPath(const LibraryWithSettings& copy) {
    return std::filesystem::path(copy.library()).replace_extension(".TVS");
}

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

std::string RandomBytes(size_t bytes) {
    std::mt19937 random(20260101);
    std::string text(bytes, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    return text;
}

struct SettingsCase {
    const char* name;  // also the test's name
    std::function<void(const LibraryWithSettings&)> make;
    int32_t speed;
    std::string sentForA;  // what the device receives for "a" after LanguageCommand
};

void Write(const std::string& text, const LibraryWithSettings& copy) { copy.WriteSettings(text); }

const SettingsCase kCases[] = {
    {"Directory",
     [](const auto& copy) {
         std::filesystem::remove(SettingsPath(copy));
         std::filesystem::create_directory(SettingsPath(copy));
     },
     5, "a"},
    {"BinaryJunk", [](const auto& copy) { Write(RandomBytes(kMegabyte), copy); }, 5, "a"},
    {"MegabytesOfBrackets", [](const auto& copy) { Write(std::string(8 * kMegabyte, '['), copy); }, 5, "a"},
    {"MegabytesOfBracketsThenTheSections",
     [](const auto& copy) { Write(std::string(8 * kMegabyte, '[') + "\r\n" + kSections, copy); }, 3, "b"},
    {"MegabytesOfHeaders", [](const auto& copy) { Write(Repeated("[h]\r\n", 4 * kMegabyte), copy); }, 5, "a"},
    {"MegabytesOfHeadersThenTheSections",
     [](const auto& copy) { Write(Repeated("[h]\r\n", 4 * kMegabyte) + kSections, copy); }, 3, "b"},
    // Only the first section of a name counts, and these are all empty.
    {"TheSectionsHeadersManyTimesOverThenTheSections",
     [](const auto& copy) {
         Write(Repeated("[DefaultValues]\r\n[AnsiToOem UK English]\r\n", 4 * kMegabyte) + kSections, copy);
     },
     5, "a"},
};

class SettingsFault : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        emulator.SetRate(0);
    }

    std::string SendA() {
        Forget();
        driver.Speak("a");
        return ReceiveAtLeast(1);
    }
};

class BrokenSettings : public SettingsFault, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(BrokenSettings, OpenAndLanguageCommandGoOn) {
    const SettingsCase& row = GetParam();
    LibraryWithSettings copy("");
    row.make(copy);
    Reload(copy.library());
    int32_t opened = -1;
    std::string command;
    const auto took = TimeOf([&] {
        opened = driver.Open(emulator.PortDescription());
        command = driver.LanguageCommand(kLanguage);
    });
    std::cout << row.name << ": Open and LanguageCommand took " << took.count() << " ms\n";
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(Escaped(command), Escaped(kLanguageCommand));
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), row.speed);
    EXPECT_EQ(driver.Call<Entry::GetVolume>(), 9);
    EXPECT_EQ(driver.Text<Entry::GetVoiceName>(), "John");
    EXPECT_EQ(driver.Text<Entry::GetLanguage>(), "English");
    EXPECT_EQ(driver.Call<Entry::GetSpeedIncrease>(), 1u);
    EXPECT_EQ(SendA(), row.sentForA);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettings, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFault, AFileThatVanishesBetweenTwoOpensGivesTheDefaults) {
    LibraryWithSettings copy(kSections);
    Reload(copy.library());
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    driver.LanguageCommand(kLanguage);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 3);
    EXPECT_EQ(SendA(), "b");

    std::filesystem::remove(SettingsPath(copy));
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 5);
    EXPECT_EQ(SendA(), "b") << "the table stays until another language is chosen";
    EXPECT_EQ(Escaped(driver.LanguageCommand("German")), Escaped("\r@=3\r" + std::string(102, ' ')));
    EXPECT_EQ(SendA(), "a");
    driver.LanguageCommand(kLanguage);
    EXPECT_EQ(SendA(), "a");
}

// A named pipe that no one writes to: opening it for reading waits for a
// writer, which must not hold up Open.
TEST_F(SettingsFault, ANamedPipeIsNoSettingsFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows paths name no pipes in the file system; under Wine the open is Wine's own";
#else
    LibraryWithSettings copy("");
    std::filesystem::remove(SettingsPath(copy));
    ASSERT_EQ(mkfifo(SettingsPath(copy).c_str(), 0600), 0);
    Reload(copy.library());
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 5);
    EXPECT_EQ(Escaped(driver.LanguageCommand(kLanguage)), Escaped(kLanguageCommand));
    EXPECT_EQ(SendA(), "a");
#endif
}

}  // namespace
}  // namespace e2e
