// What a text may send to the device: every host's text goes through this.
#include "text/device_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct DeviceTextCase {
    const char* text;
    const char* device;
    TextEncoding encoding = TextEncoding::Utf8;
    DeviceCommands commands = DeviceCommands::Refused;
};

class DeviceText : public ::testing::TestWithParam<DeviceTextCase> {};

TEST_P(DeviceText, IsWindows1252WithNothingTheDeviceWouldObey) {
    const DeviceTextCase& row = GetParam();
    EXPECT_EQ(ToDeviceText(row.text, row.encoding, row.commands), row.device);
}

constexpr auto kAnsi = TextEncoding::Windows1252;
constexpr auto kPassed = DeviceCommands::Passed;

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceText,
    ::testing::Values(DeviceTextCase{"plain text", "plain text"},
                      DeviceTextCase{"caf\xC3\xA9 \xC3\xBC\xC3\x9F", "caf\xE9 \xFC\xDF"},
                      // Windows-1252's own characters between 0x80 and 0x9F.
                      DeviceTextCase{"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xC5\x93",
                                     "\x80 \x93q\x94 \x97 \x9C"},
                      // Commands and control characters never reach the device.
                      DeviceTextCase{"mail bob@W9 or @V4 here", "mail bob W9 or V4 here"},
                      DeviceTextCase{"three @A0 four", "three A0 four"},
                      DeviceTextCase{"a\x1b" "12\x1b" "b\x18" "c\rd", "a 12 b c d"},
                      DeviceTextCase{"tab\there\nnew  line\x7f" "end", "tab here new line end"},
                      // No place in Windows-1252, C1 controls, broken UTF-8.
                      DeviceTextCase{"\xE4\xB8\xAD \xF0\x9F\x98\x80 x", " x"},
                      DeviceTextCase{"a\xC2\x81" "b\xC2\xA0" "c", "a b c"},
                      DeviceTextCase{"a\xFF" "b\xC3" "c\xE2\x82" "d\xC0\xAF" "e\xED\xA0\x80" "f", "a b c d e f"},
                      DeviceTextCase{"end\xC3", "end "},
                      // A Windows-1252 text by the same rule, byte by byte.
                      DeviceTextCase{"caf\xE9 \x80 @W9\x1b" "5\x1b" "\x81" "x\xA0y", "caf\xE9 \x80 W9 5 x y", kAnsi},
                      // "@" passed on purpose; the control characters still not.
                      DeviceTextCase{"fast @W9 now\x18\x1b" "3\x1b", "fast @W9 now 3 ", TextEncoding::Utf8, kPassed}));

}  // namespace
}  // namespace host
