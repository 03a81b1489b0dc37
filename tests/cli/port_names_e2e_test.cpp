// talvern takes the device names Linux gives a USB adapter: long links in
// /dev/serial/by-id, names with colons in /dev/serial/by-path. Here they are
// links to the emulator's terminal in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "emulator_client.h"
#include "program_run.h"
#include "scratch_folder.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

class PortNames : public ::testing::Test {
protected:
    void SetUp() override { emulator.Reset(); }

    std::string Link(const std::string& name, const std::string& target) {
        const fs::path link = scratch.PathOf(name);
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);
        return link.string();
    }

    e2e::EmulatorClient emulator;
    const std::string program = ProgramBesideTest("talvern");
    const std::string device = emulator.PortDescription().substr(0, emulator.PortDescription().find(':'));
    const std::string settings = emulator.PortDescription().substr(device.size());
    ScratchFolder scratch;
};

TEST_F(PortNames, LongLinksAndNamesWithColonsReachTheSynthesizer) {
    const std::string links[] = {
        Link("serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0", device),
        Link("serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", device),
    };
    emulator.SetLanguages({"French", "Italian"});
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        ASSERT_GT(link.size(), 60u);
        const RunResult result = RunProgram(program, {"--port", link + settings, "languages"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "French\nItalian\n");
    }
}

TEST_F(PortNames, ADeviceNameTooLongForTheDriverIsOneLineNotASilentFailure) {
    // Links are followed, so only a device whose own path is long is refused.
    fs::create_directories(scratch.PathOf(std::string(40, 'd')));
    const std::string longDevice = scratch.Write(std::string(40, 'd') + "/ttyUSB0", "");
    const std::string link = Link("short", longDevice);

    const RunResult result = RunProgram(program, {"--port", link + settings, "voices"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, "talvern: cannot open the port \"" + link + settings + "\": the device name \"" +
                              longDevice + "\" (where " + link + " leads) has " +
                              std::to_string(longDevice.size()) +
                              " characters; the driver takes at most 39: name the device by a shorter path\n");
    EXPECT_EQ(emulator.Received(), "");
}

}  // namespace
}  // namespace cli_test
