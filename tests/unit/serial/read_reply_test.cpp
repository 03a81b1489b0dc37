// ReadReply on the double: RTS is low exactly while a reply is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/talvern_tts.h"
#include "fake_platform.h"
#include "serial/comm_port.h"

namespace {

using fake::Platform;
using Calls = std::vector<std::string>;

TEST(ReadReply, WithoutPortTouchesNoLine) {
    fake::Reset();
    TalvernTTS driver;
    char buffer[4];
    EXPECT_EQ(driver.ReadReply(buffer, 4, 100), 0);
    EXPECT_EQ(Platform().calls, Calls{});
}

struct ReplyCase {
    const char* name;
    std::vector<fake::ScriptedRead> script;
    int expected;
    Calls calls;
};

TEST(ReadReply, RtsHighAgainWhateverTheReadGave) {
    const ReplyCase cases[] = {
        {"a whole reply", {{"I01\r"}}, 4, {"rts low", "read", "rts high"}},
        {"a failed read", {{"I0"}, {"", 0, true}}, 0, {"rts low", "read", "read", "clear error", "rts high"}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        TalvernTTS driver;
        driver.port = new CommPort;  // the driver owns it and closes it
        ASSERT_EQ(driver.port->Open("COM1:9600,n,8,1"), 1);
        Platform().calls.clear();
        Platform().reads.assign(c.script.begin(), c.script.end());
        char buffer[4];
        EXPECT_EQ(driver.ReadReply(buffer, 4, 100), c.expected);
        EXPECT_EQ(Platform().calls, c.calls);
    }
}

}  // namespace
