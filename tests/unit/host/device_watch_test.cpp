// The device watch on a terminal of its own: it sees the line hang up through
// a descriptor it opened itself, whatever else the program has open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "port/device_watch.h"

namespace {

TEST(DeviceWatch, SeesAHangUpThroughItsOwnDescriptor) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string device = ptsname(master);
    // The program's own descriptor on the device, which the watch leaves alone.
    const int mine = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(mine, 0);
    const std::string description = device + ":9600,n,8,1";
    host::DeviceWatch watch(description, host::ResolvePortName(description));
    ASSERT_GE(watch.descriptor(), 0);
    EXPECT_NE(fcntl(watch.descriptor(), F_GETFL) & O_ACCMODE, O_RDWR) << "a copy of the program's descriptor";
    close(mine);
    EXPECT_FALSE(watch.Gone());

    close(master);
    pollfd line{watch.descriptor(), 0, 0};
    EXPECT_EQ(poll(&line, 1, 0), 1);
    EXPECT_NE(line.revents & POLLHUP, 0);
    EXPECT_TRUE(watch.Gone());
}

}  // namespace
