// A fresh driver for each test, loaded through its exports as a host loads
// it, and the emulator it talks to, reset to its defaults.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver_library.h"
#include "emulator_client.h"
#include "escaped.h"
#include "library_under_test.h"
#include "scratch_folder.h"

namespace e2e {

// The library copied into a folder of its own with a settings file beside
// it, named as the driver derives it (the library's name, extension ".TVS").
// With a pathLength, the copy lies three folders deeper, the first two with
// a "." in their names, so that its whole path has that many characters.
class LibraryWithSettings {
public:
    explicit LibraryWithSettings(const std::string& settings, size_t pathLength = 0);
    const std::string& library() const { return library_; }
    void WriteSettings(const std::string& settings) const;

private:
    ScratchFolder folder_;
    std::string library_;
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the library at path instead of the one under test.
    void Reload(const std::string& path);
    // Opens the emulator's port and forgets what Open sent.
    void OpenAndForget();
    // Opens with speech at once and index replies withheld, so that each
    // query reads only what the test injects, and follows the index marks.
    void OpenForIndexQueries();
    // From now on IndexMarkLog records what the driver reports.
    void FollowIndexMarks();
    // What an index query reports with nothing pending: the last mark the
    // driver passed on, or nothing when it has none (and asks nothing).
    std::vector<int32_t> PositionWithNothingPending();
    // What the emulator received since the last reset or Forget, as bytes.
    std::string Received();
    // The same, once at least `bytes` of it have arrived (or after 2 s).
    std::string ReceiveAtLeast(size_t bytes);
    void Forget();

    host::DriverLibrary driver;
    EmulatorClient emulator;

private:
    size_t forgotten_ = 0;
};

}  // namespace e2e
