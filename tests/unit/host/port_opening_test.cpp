// A port opened as every host opens it: the driver's result turned into the
// name the port was opened by, or the cause named as the CLI names it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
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
        {"/dev/ttyNOPE:9600,n,8,1", 143, {"/dev/ttyNOPE:9600,n,8,1"},
         "no such device /dev/ttyNOPE; ", host::PortFault::Missing},
        {"/dev/null:9600,n,8,1", 143, {"/dev/null:9600,n,8,1"},
         "not a serial device: /dev/null is a character device that is no terminal", host::PortFault::NotSerial},
        {plainFile + std::string(":9600,n,8,1"), 143, {plainFile + std::string(":9600,n,8,1")},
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
            EXPECT_EQ(result->description, c.port);
            continue;
        }
        EXPECT_EQ(result.problem().message.substr(0, c.problem.size()), c.problem) << result.problem().message;
        EXPECT_EQ(result.problem().message.find('\n'), std::string::npos);
        EXPECT_EQ(result.problem().fault, c.fault);
    }
    unlink(plainFile);
}

// Another copy of the driver library in this process holds the port, as a
// second session of the C interface would find it.
TEST(PortOpening, APortThisProgramHoldsIsNamedAsSuch) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string device = ptsname(master);
    const int held = open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    const auto result =
        host::OpenPort(device + ":9600,n,8,1", [](const std::string&) { return host::kPortNotOpened; });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.problem().fault, host::PortFault::Busy);
    EXPECT_EQ(result.problem().message, "held by this program: " + device + " is open in it already");
    close(held);
    close(master);
}

}  // namespace
