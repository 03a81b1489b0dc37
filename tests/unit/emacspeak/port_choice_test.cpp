#include "port_choice.h"

#include <gtest/gtest.h>

namespace emacspeak {
namespace {

struct ChoiceCase {
    std::string given;
    const char* environment;
    std::string configured;
    PortChoice expected;
};

class PortChoosing : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PortChoosing, TakesTheOptionThenTheEnvironmentThenTalvernConf) {
    const ChoiceCase& c = GetParam();
    bool confRead = false;
    const PortChoice choice = ChoosePort(c.given, c.environment, [&] {
        confRead = true;
        return c.configured;
    });
    EXPECT_EQ(choice.port, c.expected.port);
    EXPECT_EQ(choice.source, c.expected.source);
    EXPECT_EQ(confRead, c.given.empty() && (c.environment == nullptr || *c.environment == '\0'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortChoosing,
    ::testing::Values(ChoiceCase{"/dev/ttyS0:9600,n,8,1", "/dev/ttyUSB1", "/dev/ttyUSB0",
                                 {"/dev/ttyS0:9600,n,8,1", "--port"}},
                      ChoiceCase{"", "/dev/ttyUSB1", "/dev/ttyUSB0", {"/dev/ttyUSB1", "TALVERN_PORT"}},
                      ChoiceCase{"", "", "/dev/ttyUSB0:9600,n,8,1", {"/dev/ttyUSB0:9600,n,8,1", "talvern.conf"}},
                      ChoiceCase{"", nullptr, "", {"", ""}}));

}  // namespace
}  // namespace emacspeak
