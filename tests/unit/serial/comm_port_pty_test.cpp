// CommPort on a real terminal device: the slave side of a pseudo-terminal,
// with the test playing the far end on the master side.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "comm_port_access.h"
#include "platform/posix/serial_device.h"
#include "serial/comm_port.h"

namespace {

class PtyTest : public testing::Test {
protected:
    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slavePath = ptsname(master);
    }
    void TearDown() override {
        if (master >= 0) close(master);
    }

    std::string Description(const char* settings) const { return slavePath + ":" + settings; }

    bool OpenPort(const char* settings = "9600,n,8,1") { return port.Open(Description(settings).c_str()) == 1; }

    int PortDescriptor() const { return platform::posix::Device(CommPortAccess::Handle(port)).descriptor; }

    void SendFromFarEnd(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What reaches the far end within a second, up to length bytes.
    std::string ReceiveAtFarEnd(size_t length) const {
        std::string received;
        char chunk[256];
        pollfd ready{master, POLLIN, 0};
        while (received.size() < length && poll(&ready, 1, 1000) > 0) {
            const ssize_t count = read(master, chunk, sizeof chunk);
            if (count <= 0) break;
            received.append(chunk, static_cast<size_t>(count));
        }
        return received;
    }

    // Waits until what the far end sent is queued on the port's side.
    void WaitForInput() const {
        pollfd ready{PortDescriptor(), POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 1000), 1);
    }

    speed_t PortSpeed() const {
        termios terminal{};
        EXPECT_EQ(tcgetattr(PortDescriptor(), &terminal), 0);
        return cfgetospeed(&terminal);
    }

    std::string Read(int32_t count, uint32_t timeLimit) {
        std::string buffer(static_cast<size_t>(count), '\0');
        const int received = port.Read(buffer.data(), count, timeLimit);
        buffer.resize(static_cast<size_t>(received));
        return buffer;
    }

    int master = -1;
    std::string slavePath;
    CommPort port;
};

TEST_F(PtyTest, WriteReachesTheFarEnd) {
    ASSERT_TRUE(OpenPort());
    EXPECT_EQ(port.Write("hello", 5), 1);
    EXPECT_EQ(ReceiveAtFarEnd(5), "hello");
}

TEST_F(PtyTest, ReadCollectsWhatArrivesWithinTheLimit) {
    ASSERT_TRUE(OpenPort());
    SendFromFarEnd("abc");
    EXPECT_EQ(Read(3, 1000), "abc");
    SendFromFarEnd("de");
    EXPECT_EQ(Read(10, 50), "de");
    EXPECT_EQ(Read(10, 0), "");
}

// No line discipline on the way: flow-control, signal and line-end
// characters pass unchanged in both directions.
TEST_F(PtyTest, BytesPassUnchanged) {
    ASSERT_TRUE(OpenPort());
    const std::string bytes("\x03\x11\x13\r\n\x04\x1a\x7f\x1b\x00\xff\r\r\n", 14);
    SendFromFarEnd(bytes);
    EXPECT_EQ(Read(static_cast<int32_t>(bytes.size()), 1000), bytes);
    EXPECT_EQ(port.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(ReceiveAtFarEnd(bytes.size()), bytes);
}

TEST_F(PtyTest, PurgeDiscardsWhatIsQueued) {
    ASSERT_TRUE(OpenPort());
    SendFromFarEnd("stale");
    WaitForInput();
    EXPECT_NE(port.Purge(), 0);
    EXPECT_EQ(Read(10, 0), "");
    SendFromFarEnd("fresh");
    EXPECT_EQ(Read(5, 1000), "fresh");
}

TEST_F(PtyTest, DeviceIsHeldByOnePortAtATime) {
    ASSERT_TRUE(OpenPort());
    CommPort second;
    EXPECT_EQ(second.Open(Description("9600,n,8,1").c_str()), 0);
    EXPECT_EQ(CommPortAccess::Handle(second), nullptr);
    port.Close();
    EXPECT_EQ(second.Open(Description("9600,n,8,1").c_str()), 1);
}

TEST_F(PtyTest, DeviceThatIsNoTerminalIsRefused) {
    EXPECT_EQ(port.Open("/dev/null:9600,n,8,1"), 0);
    EXPECT_EQ(CommPortAccess::Handle(port), nullptr);
}

// The device keeps its speed when a description names none or one the line
// cannot take; the open goes on either way.
TEST_F(PtyTest, SpeedIsSetOrKept) {
    struct SpeedCase {
        const char* settings;
        speed_t expected;
    };
    const SpeedCase cases[] = {
        {"19200,n,8,1", B19200}, {"", B19200}, {"baud=0", B19200}, {"baud=57600", B57600}, {"96,n,8,1", B9600},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(OpenPort(c.settings));
        EXPECT_EQ(PortSpeed(), c.expected);
        port.Close();
    }
}

TEST_F(PtyTest, RateWithoutStandardSpeedStillOpens) {
    ASSERT_TRUE(OpenPort("baud=12345 parity=n data=8 stop=1"));
    EXPECT_EQ(port.Write("x", 1), 1);
    EXPECT_EQ(ReceiveAtFarEnd(1), "x");
}

// Once the far end is gone, reads and writes fail at once instead of
// waiting out their time limits.
TEST_F(PtyTest, FarEndClosingFailsReadsAndWrites) {
    ASSERT_TRUE(OpenPort());
    close(master);
    master = -1;
    constexpr uint32_t kLongLimit = 60000;
    const uint32_t start = platform::TickCount();
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, 8, kLongLimit), 0);
    EXPECT_EQ(port.Write("hello", 5), 0);
    EXPECT_LT(platform::TickCount() - start, kLongLimit);
}

}  // namespace
