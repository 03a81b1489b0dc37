// The whole chain once: library, serial backend, line, emulator, harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver_library.h"
#include "emulator_client.h"
#include "library_under_test.h"

namespace {

TEST(Smoke, OpenResetsTheDeviceAndTakesItsLanguages) {
    e2e::EmulatorClient emulator;
    emulator.Reset();
    // Set before Open, because the @L query goes out during Open.
    emulator.SetLanguages({"Welsh", "German"});
    host::DriverLibrary library;
    const host::Result<void> loaded = library.Load(e2e::LibraryUnderTest());
    ASSERT_TRUE(loaded.ok()) << loaded.problem().message;

    ASSERT_EQ(library.Open(emulator.PortDescription()), 0);

    // The explicit length 14 keeps the zero byte that ends the @L query; built from the literal
    // alone, the string would stop before it and hold 13 bytes.
    EXPECT_EQ(emulator.Received(), std::string(" @D0 @Q0 \r@L\r\0", 14));
    EXPECT_EQ(library.Languages(), (std::vector<std::string>{"Welsh", "German"}));
    EXPECT_EQ(library.Close(), 0);
}

}  // namespace
