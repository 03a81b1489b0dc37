// CommPort on the emulator's line: a pseudo-terminal on Linux, a COM port
// mapped to one under Wine, so that both backends are held to the same
// bytes, settings and failures.
#include <gtest/gtest.h>

#include <string>

#include "emulator_client.h"
#include "platform/platform.h"
#include "serial/comm_port.h"

namespace {

class CommPortLineTest : public testing::Test {
protected:
    void SetUp() override { emulator.Reset(); }
    void TearDown() override {
        port.Close();
        emulator.Reset();
    }

    bool OpenPort() { return port.Open(emulator.PortDescription().c_str()) == 1; }

    // The emulator's device with these line settings.
    std::string Description(const std::string& settings) const {
        const std::string& description = emulator.PortDescription();
        return description.substr(0, description.find(':')) + ":" + settings;
    }

    std::string Read(int32_t count, uint32_t timeLimit) {
        std::string buffer(static_cast<size_t>(count), '\0');
        buffer.resize(static_cast<size_t>(port.Read(buffer.data(), count, timeLimit)));
        return buffer;
    }

    e2e::EmulatorClient emulator;
    CommPort port;
};

// Flow-control, signal and line-end characters pass unchanged both ways.
TEST_F(CommPortLineTest, BytesPassUnchangedBothWays) {
    ASSERT_TRUE(OpenPort());
    const std::string bytes("\x03\x11\x13\r\n\x04\x1a\x7f\x00\xff\r\r\n", 13);
    EXPECT_EQ(port.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(emulator.WaitReceived(bytes.size(), 2000), bytes);
    emulator.Inject(bytes);
    EXPECT_EQ(Read(static_cast<int32_t>(bytes.size()), 2000), bytes);
}

TEST_F(CommPortLineTest, ReadReturnsWhatCameWithinTheLimit) {
    ASSERT_TRUE(OpenPort());
    EXPECT_EQ(Read(10, 50), "");
    emulator.Inject("ab");
    EXPECT_EQ(Read(10, 500), "ab");
}

TEST_F(CommPortLineTest, PurgeDiscardsWhatIsQueued) {
    ASSERT_TRUE(OpenPort());
    emulator.Inject("stale");
    platform::SleepMilliseconds(200);  // for the bytes to reach the port's queue
    EXPECT_NE(port.Purge(), 0);
    EXPECT_EQ(Read(10, 0), "");
    emulator.Inject("fresh");
    EXPECT_EQ(Read(5, 2000), "fresh");
}

// Each description in turn, on the line the one before left.
TEST_F(CommPortLineTest, LineSettingsReachTheDevice) {
    struct LineCase {
        const char* settings;
        const char* line;  // baud, parity, data bits, stop bits, RTS/CTS handshake
    };
    const LineCase cases[] = {
        {"9600,n,8,1", "9600,n,8,1,0"},
        {"19200,n,8,2", "19200,n,8,2,0"},
        {"9600,n,8,1,p", "9600,n,8,1,1"},
        {"96,n,8,1", "9600,n,8,1,0"},
#ifndef _WIN32
        // What a description does not name stays as it was. Wine's
        // SetCommState applies every member of the zeroed DCB instead (speed
        // 0 hangs the line up), so these run on Linux only.
        {"19200,n,8,2", "19200,n,8,2,0"},
        {"", "19200,n,8,2,0"},
        {"baud=4800", "4800,n,8,2,0"},
        {"stop=1", "4800,n,8,1,0"},
#endif
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_EQ(port.Open(Description(c.settings).c_str()), 1);
        EXPECT_EQ(emulator.Line(), c.line);
        port.Close();
    }
}

// Writes fail once the device is gone. (Reads fail too on Linux; under Wine
// a hung-up terminal reads as empty until the limit.)
TEST_F(CommPortLineTest, DeviceGoneFailsWrites) {
    ASSERT_TRUE(OpenPort());
    emulator.Hangup();
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, 8, 100), 0);
    EXPECT_EQ(port.Write("hello", 5), 0);
}

}  // namespace
