// The settings file's path: the module path with its extension replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/talvern_tts.h"

namespace {

struct PathCase {
    const char* modulePath;
    const char* settingsPath;
};

const PathCase kCases[] = {
    {"C:\\Speech\\drv.dll", "C:\\Speech\\drv.TVS"},
    {"C:\\Speech\\drv.old.dll", "C:\\Speech\\drv.old.TVS"},
    {"C:\\Speech\\drv", "C:\\Speech\\drv.TVS"},
    {"", ".TVS"},
    // Only the file name's extension: a "." in a folder name never counts.
    {"C:\\My.Speech\\drv", "C:\\My.Speech\\drv.TVS"},
    {"/opt/my.speech/lib.d/libtalvern", "/opt/my.speech/lib.d/libtalvern.TVS"},
    {"C:\\My.Speech/drv", "C:\\My.Speech/drv.TVS"},
    {"C:/My.Speech\\drv", "C:/My.Speech\\drv.TVS"},
    {"/opt/speech/libtalvern.so", "/opt/speech/libtalvern.TVS"},
    {"drv.", "drv.TVS"},
};

TEST(SettingsFilePath, ReplacesTheExtensionWithTvs) {
    TalvernTTS tts;
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.modulePath);
        std::strcpy(tts.modulePath, c.modulePath);
        char path[kSettingsPathSize];
        std::memset(path, 'x', sizeof path);
        tts.SettingsFilePath(path);
        EXPECT_STREQ(path, c.settingsPath);
    }
}

// The whole path, as long as the system opens: nothing is cut.
TEST(SettingsFilePath, KeepsTheWholeOfTheLongestPath) {
    TalvernTTS tts;
    const std::string folder = "/" + std::string(kModulePathSize - 8, 'f') + ".d/";
    const std::string module = folder + "drv";  // kModulePathSize - 1 characters
    ASSERT_EQ(module.size(), kModulePathSize - 1);
    std::strcpy(tts.modulePath, module.c_str());
    char path[kSettingsPathSize];
    tts.SettingsFilePath(path);
    EXPECT_EQ(std::string(path), module + ".TVS");
}

}  // namespace
