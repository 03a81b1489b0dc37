// CommPort on the double of the serial device and the clock: the cases a
// real device cannot be made to show.
#include "serial/comm_port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm_port_access.h"
#include "fake_platform.h"

namespace {

using fake::Platform;
using fake::ScriptedRead;
using Calls = std::vector<std::string>;

// Accepted by the parsers of both builds; the device name is what the
// double is asked to open.
constexpr const char* kDescription = "COM1:9600,n,8,1";

class CommPortTest : public testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // A port whose device the double holds open, with the log cleared.
    void OpenPort() {
        ASSERT_EQ(port.Open(kDescription), 1);
        Platform().calls.clear();
    }

    CommPort port;
};

TEST_F(CommPortTest, OpenSetsUpTheDevice) {
    EXPECT_EQ(port.Open(kDescription), 1);
    EXPECT_NE(CommPortAccess::Handle(port), nullptr);
    EXPECT_EQ(Platform().calls, (Calls{"open COM1", "queues 1024 2048", "line settings", "timeouts"}));
}

TEST_F(CommPortTest, LineSettingsTheDeviceRefusesAreNoFailure) {
    Platform().lineSettingsFail = true;
    EXPECT_EQ(port.Open(kDescription), 1);
    EXPECT_EQ(Platform().calls.back(), "timeouts");
}

TEST_F(CommPortTest, FailedTimeoutsLeaveTheDeviceOpenUntilThePortGoes) {
    Platform().timeoutsFail = true;
    {
        CommPort owned;
        EXPECT_EQ(owned.Open(kDescription), 0);
        EXPECT_NE(CommPortAccess::Handle(owned), nullptr);
    }
    EXPECT_EQ(Platform().calls.back(), "close");
}

TEST_F(CommPortTest, DeviceThatCannotBeOpened) {
    Platform().openFails = true;
    EXPECT_EQ(port.Open(kDescription), 0);
    EXPECT_EQ(CommPortAccess::Handle(port), nullptr);
    EXPECT_EQ(Platform().calls, Calls{"open COM1"});
}

TEST_F(CommPortTest, RefusedDescriptionsOpenNothing) {
    for (const char* description : {":", ":9600,n,8,1", "COM1:9600", "COM1:garbage"}) {
        SCOPED_TRACE(description);
        fake::Reset();
        EXPECT_EQ(port.Open(description), 0);
        EXPECT_EQ(CommPortAccess::Handle(port), nullptr);
        EXPECT_EQ(Platform().calls, Calls{});
    }
}

TEST_F(CommPortTest, DeviceNameIsCutTo39Characters) {
    const std::string name = "COM" + std::string(45, '7');
    EXPECT_EQ(port.Open((name + ":9600,n,8,1").c_str()), 1);
    EXPECT_EQ(Platform().calls.front(), "open " + name.substr(0, 39));
}

struct WriteCase {
    const char* name;
    bool open;
    bool fails;
    uint32_t capacity;
    int expected;
    const char* written;
    Calls calls;
};

TEST_F(CommPortTest, Write) {
    const WriteCase cases[] = {
        {"no device", false, false, UINT32_MAX, 1, "", {}},
        {"every byte", true, false, UINT32_MAX, 1, "hello", {"write 5"}},
        {"short write", true, false, 3, 0, "hel", {"write 5", "clear error"}},
        {"failed write", true, true, UINT32_MAX, 0, "", {"write 5", "clear error"}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        CommPort written;
        if (c.open) {
            ASSERT_EQ(written.Open(kDescription), 1);
            Platform().calls.clear();
        }
        Platform().writeFails = c.fails;
        Platform().writeCapacity = c.capacity;
        EXPECT_EQ(written.Write("hello", 5), c.expected);
        EXPECT_EQ(Platform().written, c.written);
        EXPECT_EQ(Platform().calls, c.calls);
    }
}

struct ReadCase {
    const char* name;
    int32_t count;
    uint32_t timeLimit;
    uint32_t startTick;
    std::vector<ScriptedRead> script;
    int expected;
    const char* received;  // what the buffer starts with afterwards
    size_t reads;
};

TEST_F(CommPortTest, Read) {
    const ReadCase cases[] = {
        {"no count, no read", 0, 1000, 0, {{"abc"}}, 0, "", 0},
        {"negative count, no read", -1, 1000, 0, {{"abc"}}, 0, "", 0},
        {"all bytes", 4, 1000, 0, {{"ab"}, {"cd"}, {"ef"}}, 4, "abcd", 2},
        {"never more than count", 2, 1000, 0, {{"abcdef"}}, 2, "ab", 1},
        {"a failure after bytes", 10, 1000, 0, {{"abc"}, {"", 0, true}}, 0, "abc", 2},
        {"limit 0: until the tick moves", 10, 0, 0, {{"a"}, {"b"}, {"c", 16}, {"d"}}, 3, "abc", 3},
        {"limit 0: at least one read", 10, 0, 0, {{"a", 50}}, 1, "a", 1},
        {"the limit must be exceeded", 10, 100, 5000, {{"a", 50}, {"b", 50}, {"c", 1}, {"d"}}, 3, "abc", 3},
        {"nothing arrives", 10, 100, 5000, {}, 0, "", 101},
        {"the tick wraps", 10, 100, 0xFFFFFFC0u, {}, 0, "", 101},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        CommPort reader;
        ASSERT_EQ(reader.Open(kDescription), 1);
        Platform().tick = c.startTick;
        Platform().reads.assign(c.script.begin(), c.script.end());
        char buffer[16] = {};
        EXPECT_EQ(reader.Read(buffer, c.count, c.timeLimit), c.expected);
        ASSERT_EQ(Platform().readCalls.size(), c.reads);
        // Each read asks for what is still missing and is told when the
        // caller stops, so that a backend may wait instead of spinning.
        uint32_t received = 0;
        for (const fake::ReadCall& read : Platform().readCalls) {
            EXPECT_EQ(read.length, static_cast<uint32_t>(c.count) - received);
            EXPECT_EQ(read.startTick, c.startTick);
            EXPECT_EQ(read.timeLimit, c.timeLimit);
            received += read.delivered;
        }
        EXPECT_EQ(std::string(buffer, std::strlen(c.received)), c.received);
    }
}

TEST_F(CommPortTest, FailedReadClearsTheError) {
    OpenPort();
    Platform().reads = {{"ab"}, {"", 0, true}};
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, 8, 1000), 0);
    EXPECT_EQ(Platform().calls, (Calls{"read", "read", "clear error"}));
}

TEST_F(CommPortTest, Purge) {
    OpenPort();
    EXPECT_NE(port.Purge(), 0);
    EXPECT_EQ(Platform().calls, Calls{"purge"});
}

TEST_F(CommPortTest, SecondCloseDoesNothing) {
    OpenPort();
    port.Close();
    port.Close();
    EXPECT_EQ(CommPortAccess::Handle(port), nullptr);
    EXPECT_EQ(Platform().calls, Calls{"close"});
}

TEST_F(CommPortTest, InvalidHandleIsDroppedWithoutClosing) {
    CommPortAccess::Handle(port) = platform::kInvalidHandle;
    port.Close();
    EXPECT_EQ(CommPortAccess::Handle(port), nullptr);
    EXPECT_EQ(Platform().calls, Calls{});
}

TEST_F(CommPortTest, DestroyingThePortClosesIt) {
    {
        CommPort owned;
        ASSERT_EQ(owned.Open(kDescription), 1);
    }
    EXPECT_EQ(Platform().calls.back(), "close");
}

}  // namespace
