// A port opened as every host opens it: the driver's result turned into the
// name the port was opened by, or the cause named as the CLI names it.
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver_library.h"
#include "port/port_opening.h"
#include "scratch_folder.h"

namespace {

TEST(PortOpening, GivesTheNameOrTheCauseOfTheFailure) {
    // A short path, which the driver takes whole; the scratch folder's are longer.
    char plainFile[] = "/tmp/talvern-XXXXXX";
    const int plain = mkstemp(plainFile);
    ASSERT_GE(plain, 0);
    close(plain);
    const ScratchFolder scratch;
    const std::string longName = scratch.Write(std::string(host::kMaxDeviceNameLength, 'x'), "");
    struct Case {
        std::string port;
        int32_t result;                    // what the driver's Open gives
        std::vector<std::string> opened;   // what it was asked to open
        std::string problem;               // the message begins so; empty: opened
        host::PortFault fault;
    };
    const Case cases[] = {
        {"/dev/null:9600,n,8,1", 0, {"/dev/null:9600,n,8,1"}, "", host::PortFault::Unknown},
        {"/dev/ttyNOPE:9600,n,8,1", host::kPortNotOpened, {"/dev/ttyNOPE:9600,n,8,1"},
         "no such device /dev/ttyNOPE; ", host::PortFault::Missing},
        {"/dev/null:9600,n,8,1", host::kPortNotOpened, {"/dev/null:9600,n,8,1"},
         "not a serial device: /dev/null is a character device that is no terminal", host::PortFault::NotSerial},
        {plainFile + std::string(":9600,n,8,1"), host::kPortNotOpened, {plainFile + std::string(":9600,n,8,1")},
         "not a serial device: " + std::string(plainFile) + " is a plain file", host::PortFault::NotSerial},
        {"/dev/null:9600,n,8,1", 7, {"/dev/null:9600,n,8,1"}, "the driver's Open gave 7", host::PortFault::Unknown},
        // A name the driver would cut short is never given to it.
        {longName + ":9600,n,8,1", 0, {}, "the device name \"" + longName + "\" has", host::PortFault::Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + " " + std::to_string(c.result));
        std::vector<std::string> opened;
        const auto result = host::OpenPort(c.port, [&](const std::string& description) {
            opened.push_back(description);
            return c.result;
        });
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(result.ok(), c.problem.empty());
        if (result) {
            EXPECT_EQ(result->name.description, c.port);
            EXPECT_NE(result->watch, nullptr);
            continue;
        }
        EXPECT_EQ(result.problem().message.substr(0, c.problem.size()), c.problem) << result.problem().message;
        EXPECT_EQ(result.problem().message.find('\n'), std::string::npos);
        EXPECT_EQ(result.problem().fault, c.fault);
    }
    unlink(plainFile);
}

// A port that a session of this program holds is refused before the driver
// is asked, as a second copy of the driver would get it under Wine.
TEST(PortOpening, APortThisProgramHoldsIsRefusedAsHeldByIt) {
    int opens = 0;
    const auto open = [&](const std::string&) { return ++opens, 0; };
    const auto first = host::OpenPort("/dev/null:9600,n,8,1", open);
    ASSERT_TRUE(first.ok());
    const auto second = host::OpenPort("/dev/null:9600,n,8,1", open);
    EXPECT_EQ(opens, 1);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.problem().fault, host::PortFault::Busy);
    EXPECT_EQ(second.problem().message.rfind("held by this program: ", 0), 0u) << second.problem().message;
}

}  // namespace
