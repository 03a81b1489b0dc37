// Port names as Linux gives them, resolved in a scratch folder of files and
// links that stand for /dev.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "port/port_name.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a fresh folder with one empty file, `ttyUSB0`, in it; plain files are enough
// here, since these tests only resolve and judge names and open nothing as a port.
class PortNames : public ::testing::Test {
protected:
    // A link at `name` (folders made as needed) to `target`.
    std::string Link(const std::string& name, const std::string& target) {
        const fs::path link = scratch.PathOf(name);
        // `create_symlink` makes no folders, so a name such as `serial/by-id/...` needs its
        // parents first. These overloads throw on failure, which fails the test at the set-up.
        fs::create_directories(link.parent_path());
        // The target is stored as given and need not exist. A relative one is read from the link's
        // own folder, not from the working directory.
        fs::create_symlink(target, link);
        return link.string();
    }

    // This must stay above `device`: members are initialised in the order of declaration, and the
    // initializer of `device` writes into this folder.
    ScratchFolder scratch;
    const std::string device = scratch.Write("ttyUSB0", "");
};

TEST_F(PortNames, LinksAndColonsLeadToTheDeviceAndKeepTheSettings) {
    const std::string byId = Link("serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0", device);
    const std::string byPath = Link("serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", device);
    // Two links in a row: from `serial/by-path`, `../by-id/` and the file name lead to the `byId`
    // link, which leads on to `ttyUSB0`.
    const std::string chained = Link("serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port1", "../by-id/" +
                                     fs::path(byId).filename().string());
    const std::string plainWithColon = scratch.Write("odd:name", "");
    fs::create_directories(scratch.PathOf("folder:with/colon"));
    const std::string inFolderWithColon = scratch.Write("folder:with/colon/ttyUSB1", "");
    // Keeps the link far longer than the 39 characters that the refusal in the last test names, so
    // the case stays one where the link's own name would not do.
    ASSERT_GT(byId.size(), 60u);

    // `given` is the name as written and `device` is where its links end. `hasSettings` tells a
    // bare name from one with a colon and nothing after it: `settings` is empty for both.
    struct Case {
        std::string description, given, device, settings;
        bool hasSettings;
    };
    const Case cases[] = {
        {device + ":9600,n,8,1", device, device, "9600,n,8,1", true},
        {device, device, device, "", false},
        {device + ":", device, device, "", true},
        {byId + ":baud=19200 parity=n", byId, device, "baud=19200 parity=n", true},
        {byPath + ":9600,n,8,1", byPath, device, "9600,n,8,1", true},
        {byPath, byPath, device, "", false},
        {chained + ":4800,n,8,1", chained, device, "4800,n,8,1", true},
        // Not there at all: read as the driver reads it, up to the first colon.
        {scratch.PathOf("gone:9600,n,8,1"), scratch.PathOf("gone"), scratch.PathOf("gone"), "9600,n,8,1", true},
        {plainWithColon + ":9600,n,8,1", plainWithColon, plainWithColon, "9600,n,8,1", true},
        // A folder before a colon is not the device.
        {inFolderWithColon + ":9600,n,8,1", inFolderWithColon, inFolderWithColon, "9600,n,8,1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const host::PortName name = host::ResolvePortName(c.description);
        EXPECT_EQ(name.given, c.given);
        EXPECT_EQ(name.device, c.device);
        EXPECT_EQ(name.hasSettings, c.hasSettings);
        EXPECT_EQ(name.settings, c.settings);
        // The description is put together again from the resolved device, so a link's name is gone
        // from it: `byId` with `:baud=19200 parity=n` becomes the path of `ttyUSB0` with the same
        // settings. A lone colon at the end is kept.
        EXPECT_EQ(name.description, c.hasSettings ? c.device + ":" + c.settings : c.device);
    }
}

// Only prefixes that could name a file are tried: a million colons cost no
// copy and stat for each (21 s when they did).
TEST_F(PortNames, ADescriptionOfManyColonsIsReadInLinearTime) {
    const std::string gone = scratch.PathOf("gone");
    const auto start = std::chrono::steady_clock::now();
    // No prefix of this names a file, so the name ends at the first colon and the other 999,999
    // belong to the settings.
    const host::PortName name = host::ResolvePortName(gone + std::string(1000000, ':'));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(name.device, gone);
}

TEST_F(PortNames, SaysInOneLineWhatTheDriverCannotTakeAndWhereAMissingDeviceWouldBe) {
    // Forty characters in the folder's name alone put the device past the limit of 39, however
    // short the scratch folder's path is.
    const std::string longFolder = scratch.PathOf(std::string(40, 'd'));
    fs::create_directories(longFolder);
    const std::string longDevice = scratch.Write(std::string(40, 'd') + "/ttyUSB1", "");
    const std::string linkToLong = Link("short", longDevice);
    const std::string colonDevice = scratch.Write("odd:name", "");
    // Nothing creates `ttyUSB9`, so the link is there but its end is not.
    const std::string dangling = Link("serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", scratch.PathOf("ttyUSB9"));

    struct Case {
        std::string description;
        std::string device;
        bool missing;
        std::string expected;
    };
    const Case cases[] = {
        {linkToLong + ":9600,n,8,1", longDevice, false,
         "the device name \"" + longDevice + "\" (where " + linkToLong + " leads) has " +
             std::to_string(longDevice.size()) + " characters; the driver takes at most 39: name the device by a "
             "shorter path"},
        {colonDevice, colonDevice, false,
         "the device name \"" + colonDevice + "\" holds a colon, which ends a device name for the driver: name "
         "the device by a path without one"},
        // Missing: for the driver to refuse; the name says where a link led.
        {dangling + ":9600,n,8,1", scratch.PathOf("ttyUSB9"), true, ""},
        {scratch.PathOf("ttyUSB7") + ":9600,n,8,1", scratch.PathOf("ttyUSB7"), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const host::PortName name = host::ResolvePortName(c.description);
        EXPECT_EQ(name.missing, c.missing);
        const host::Result<void> taken = host::DriverTakesName(name);
        // A name that is taken gives an empty string, so one comparison checks both the acceptance
        // and the exact wording of a refusal.
        EXPECT_EQ(taken ? std::string() : taken.problem().message, c.expected);
        EXPECT_EQ(name.device, c.device);
    }
}

}  // namespace
