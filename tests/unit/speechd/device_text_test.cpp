#include "device_text.h"

#include <gtest/gtest.h>

namespace speechd {
namespace {

struct DeviceTextCase {
    const char* utf8;
    const char* device;
};

class DeviceText : public ::testing::TestWithParam<DeviceTextCase> {};

TEST_P(DeviceText, IsWindows1252WithNothingTheDeviceWouldObey) {
    EXPECT_EQ(ToDeviceText(GetParam().utf8), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceText,
    ::testing::Values(DeviceTextCase{"plain text", "plain text"},
                      DeviceTextCase{"caf\xC3\xA9 \xC3\xBC\xC3\x9F", "caf\xE9 \xFC\xDF"},
                      // Windows-1252's own characters between 0x80 and 0x9F.
                      DeviceTextCase{"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xC5\x93",
                                     "\x80 \x93q\x94 \x97 \x9C"},
                      // Commands and control characters never reach the device.
                      DeviceTextCase{"mail@example.org", "mail example.org"},
                      DeviceTextCase{"a\x1b" "12\x1b" "b\x18" "c\rd", "a 12 b c d"},
                      DeviceTextCase{"tab\there\nnew  line", "tab here new line"},
                      // No place in Windows-1252, C1 controls, broken UTF-8.
                      DeviceTextCase{"\xE4\xB8\xAD \xF0\x9F\x98\x80 x", " x"},
                      DeviceTextCase{"a\xC2\x81" "b\xC2\xA0" "c", "a b c"},
                      DeviceTextCase{"a\xFF" "b\xC3" "c\xE2\x82" "d\xC0\xAF" "e\xED\xA0\x80" "f", "a b c d e f"},
                      DeviceTextCase{"end\xC3", "end "}));

}  // namespace
}  // namespace speechd
