// The settings file's path: the module path with its extension replaced.
#include <gtest/gtest.h>

#include <cstring>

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
    // The last "." of the whole path, even in a folder name.
    {"C:\\My.Speech\\drv", "C:\\My.TVS"},
    {"/opt/speech/libtalvern.so", "/opt/speech/libtalvern.TVS"},
    {"drv.", "drv.TVS"},
};

TEST(SettingsFilePath, ReplacesTheExtensionWithTvs) {
    TalvernTTS tts;
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.modulePath);
        std::strcpy(tts.modulePath, c.modulePath);
        char path[260];
        std::memset(path, 'x', sizeof path);
        tts.SettingsFilePath(path);
        EXPECT_STREQ(path, c.settingsPath);
    }
}

}  // namespace
