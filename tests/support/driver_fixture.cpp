#include "driver_fixture.h"

#include "index_mark_log.h"

#include <cstdlib>
#include <fstream>

namespace e2e {

LibraryWithSettings::LibraryWithSettings(const std::string& settings, size_t pathLength) {
    const std::filesystem::path source = std::filesystem::absolute(LibraryUnderTest());
    std::filesystem::path within;
    if (pathLength > 0) {
        // Four separators: after the folder and after each of the three below it.
        const size_t names = pathLength - folder_.Path().string().size() - source.filename().string().size() - 4;
        const size_t third = names / 3;
        within = std::filesystem::path(std::string(third - 2, 'd') + ".x") / ("e.e" + std::string(third - 3, 'e')) /
                 std::string(names - 2 * third, 'f');
        std::filesystem::create_directories(folder_.Path() / within);
    }
    const std::filesystem::path copy = folder_.Path() / within / source.filename();
    std::filesystem::copy_file(source, copy);
    library_ = copy.string();
    WriteSettings(settings);
}

void LibraryWithSettings::WriteSettings(const std::string& settings) const {
    std::filesystem::path path = library_;
    path.replace_extension(".TVS");
    std::ofstream(path, std::ios::binary) << settings;
}

void DriverTest::SetUp() {
    emulator.Reset();
    Reload(LibraryUnderTest());
}

void DriverTest::TearDown() {
    if (driver.loaded()) driver.Close();
    driver.Unload();
}

void DriverTest::Reload(const std::string& path) {
    driver.Unload();
    const host::Result<void> loaded = driver.Load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.problem().message;
}

void DriverTest::OpenAndForget() {
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    Forget();
}

void DriverTest::OpenForIndexQueries() {
    emulator.SetRate(0);
    emulator.SetIndexReply(ScriptedReply::Withheld());
    OpenAndForget();
    FollowIndexMarks();
}

void DriverTest::FollowIndexMarks() {
    IndexMarkLog::Values().clear();
    driver.SetIndexCallback(&IndexMarkLog::Record, IndexMarkLog::kUserValue);
}

std::vector<int32_t> DriverTest::PositionWithNothingPending() {
    FollowIndexMarks();
    emulator.Inject("I00\r");
    driver.QueryIndexPosition();
    return IndexMarkLog::Values();
}

void DriverTest::Forget() { forgotten_ = emulator.Received().size(); }

std::string DriverTest::Received() { return emulator.Received().substr(forgotten_); }

std::string DriverTest::ReceiveAtLeast(size_t bytes) {
    return emulator.WaitReceived(forgotten_ + bytes, 2000).substr(forgotten_);
}

}  // namespace e2e
