// talvern takes the device names Linux gives a USB adapter: long links in
// /dev/serial/by-id, names with colons in /dev/serial/by-path. Here they are
// links to the emulator's terminal in a scratch folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "emulator_client.h"
#include "program_run.h"
#include "scratch_folder.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

// Runs talvern on port names made in a scratch folder and checks its exit status, its output and
// what reached the emulator. The emulator's port description is split at its first colon into a
// device and its settings; tests link to the device and append the settings to the link to form
// the --port argument. The emulator is reset before each test, so an empty record of received
// bytes shows that the program sent nothing.
class PortNames : public ::testing::Test {
protected:
    void SetUp() override { emulator.Reset(); }

    // The target need not exist, which lets a test make a dangling link. The parent folders are
    // created first because create_symlink does not make them.
    std::string Link(const std::string& name, const std::string& target) {
        const fs::path link = scratch.PathOf(name);
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);
        return link.string();
    }

    e2e::EmulatorClient emulator;
    const std::string program = ProgramBesideTest("talvern");
    // Initialized in declaration order: the emulator must come before this member, and this one
    // before the settings, which start at its length. "/dev/pts/3:9600,n,8,1" gives "/dev/pts/3"
    // and ":9600,n,8,1", colon included.
    const std::string device = emulator.PortDescription().substr(0, emulator.PortDescription().find(':'));
    const std::string settings = emulator.PortDescription().substr(device.size());
    ScratchFolder scratch;
};

TEST_F(PortNames, LongLinksAndNamesWithColonsReachTheSynthesizer) {
    const std::string links[] = {
        Link("serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0", device),
        Link("serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", device),
    };
    // These differ from the languages the emulator has by default, so the output below can only
    // come from a real answer.
    emulator.SetLanguages({"French", "Italian"});
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        // Well above the 39 characters the driver takes, so success shows that the length of the
        // link itself does not matter.
        ASSERT_GT(link.size(), 60u);
        const RunResult result = RunProgram(program, {"--port", link + settings, "languages"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "French\nItalian\n");
    }
}

TEST_F(PortNames, ADeviceNameTooLongForTheDriverIsOneLineNotASilentFailure) {
    // Links are followed, so only a device whose own path is long is refused.
    fs::create_directories(scratch.PathOf(std::string(40, 'd')));
    // The folder's name alone has 40 characters, one more than the driver takes. The file is an
    // empty plain file, yet the length is what must be reported.
    const std::string longDevice = scratch.Write(std::string(40, 'd') + "/ttyUSB0", "");
    const std::string link = Link("short", longDevice);

    const RunResult result = RunProgram(program, {"--port", link + settings, "voices"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, "talvern: cannot open the port \"" + link + settings + "\": the device name \"" +
                              longDevice + "\" (where " + link + " leads) has " +
                              std::to_string(longDevice.size()) +
                              " characters; the driver takes at most 39: name the device by a shorter path\n");
    // The refusal comes before a single byte is sent.
    EXPECT_EQ(emulator.Received(), "");
}

// Each cause the host finds when the driver says only that the port cannot
// be opened: one line, exit status 5.
TEST_F(PortNames, APortThatCannotBeOpenedSaysWhy) {
    const std::string missing = scratch.PathOf("ttyUSB9");
    const std::string dangling = Link("serial/by-id/usb-gone-if00-port0", missing);
    // Short names: the scratch folder's path is long already.
    const std::string plainFile = scratch.Write("f", "");
    const std::string folder = scratch.PathOf("d");
    fs::create_directories(folder);
    // The holder is reported under the terminal's real path, so links are resolved here for the
    // comparison.
    const std::string terminal = fs::canonical(device).string();
    const std::string deviceLink = Link("tty", device);
    const std::string pid = std::to_string(getpid());
    struct Case {
        std::string port, expected;
    };
    // Each expected text is only the start of the reason; what follows it is not compared. The
    // case ending in 8,7 runs while the terminal is already held, and must still blame the
    // settings and not the holder.
    const Case cases[] = {
        {missing + ":9600,n,8,1", "no such device " + missing + "; "},
        {dangling + ":9600,n,8,1", "no such device " + missing + " (where " + dangling + " leads); "},
        {plainFile + ":9600,n,8,1", "not a serial device: " + plainFile + " is a plain file"},
        {folder + ":9600,n,8,1", "not a serial device: " + folder + " is a folder"},
        {"/dev/null:9600,n,8,1", "not a serial device: /dev/null is a character device that is no terminal"},
        {deviceLink + ":9600,n,8,7", "the line settings \"9600,n,8,7\" are not understood at \"7\": the stop bits "
                                     "are 1, 1.5 or 2; they read like 9600,n,8,1 or baud=9600 parity=n data=8 stop=1"},
        {deviceLink + ":9600,n,8,1", "held by another program: cli_e2e_test (pid " + pid + ") has " + terminal +
                                         " (where " + deviceLink + " leads) open"},
    };
    // The last case's holder: this test, as another talvern would.
    const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the test fail at once if the terminal is locked already, where a plain flock
    // would wait.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const RunResult result = RunProgram(program, {"--port", c.port, "voices"});
        EXPECT_EQ(result.exitCode, 5);
        const std::string prefix = "talvern: cannot open the port \"" + c.port + "\": " + c.expected;
        EXPECT_EQ(result.err.substr(0, prefix.size()), prefix) << result.err;
        // The first newline must be the last character, so the message is one line. An empty text
        // would pass too, since npos equals 0 - 1 in size_t, but the prefix comparison above fails
        // for it.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    // Held until every case has run, since the last one needs the terminal open and locked.
    close(held);
    EXPECT_EQ(emulator.Received(), "");
}

}  // namespace
}  // namespace cli_test
