// The serial devices found in a folder that stands for /dev (with links to
// distinct character devices standing for the ports) and one for sysfs.
#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_folder.h"
#include "port/serial_devices.h"

namespace {

namespace fs = std::filesystem;

TEST(SerialDevices, AreTheUartsWithHardwareAndTheUsbAdaptersEachOnceByTheirStableName) {
    ScratchFolder scratch;
    const std::string dev = scratch.PathOf("dev"), sys = scratch.PathOf("sys");
    fs::create_directories(dev + "/serial/by-id");
    fs::create_directories(sys + "/ttyS0");
    fs::create_directories(sys + "/ttyS1");
    scratch.Write("sys/ttyS0/type", "4\n");
    scratch.Write("sys/ttyS1/type", "0\n");  // no UART behind it
    fs::create_symlink("/dev/zero", dev + "/ttyS0");
    fs::create_symlink("/dev/full", dev + "/ttyS1");
    fs::create_symlink("/dev/null", dev + "/ttyUSB0");
    fs::create_symlink("/dev/random", dev + "/ttyACM0");
    fs::create_symlink("/dev/urandom", dev + "/tty0");  // a console, no serial device
    scratch.Write("dev/ttyUSB9", "");                  // not a device
    const std::string byId = dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0";
    fs::create_symlink("../../ttyUSB0", byId);

    const std::vector<host::SerialDevice> devices = host::ListSerialDevices({dev, sys});
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, byId);
    EXPECT_EQ(devices[0].device, "/dev/null");
    EXPECT_EQ(devices[1].name, dev + "/ttyACM0");
    EXPECT_EQ(devices[2].name, dev + "/ttyS0");
    EXPECT_EQ(devices[2].device, "/dev/zero");

    EXPECT_EQ(host::SerialDevicesText(devices),
              "the serial devices here: " + byId + ", " + dev + "/ttyACM0, " + dev + "/ttyS0");
    EXPECT_EQ(host::SerialDevicesText({}), "there is no serial device here");
}

}  // namespace
