#include "conf/talvern_conf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

TEST(TalvernConf, ReadsItsKeysOverTheBaseAndTellsWhatItSkips) {
    std::vector<std::string> told;
    TalvernConf base;
    base.library = "/usr/lib/libtalvern.so";
    const TalvernConf config = ParseTalvernConf(
        "# a comment\n"
        "  TalvernPort \"/dev/ttyS1:19200,e,7,2\"  # the port\n"
        "DefaultVoice \"ignored\"\r\n"
        "TalvernPort\n",
        base, [&](ConfMessage kind, const std::string& text) {
            told.push_back((kind == ConfMessage::Problem ? "problem: " : "note: ") + text);
        });
    EXPECT_EQ(config.port, "/dev/ttyS1:19200,e,7,2");
    EXPECT_EQ(config.library, "/usr/lib/libtalvern.so");
    EXPECT_EQ(told, (std::vector<std::string>{"note: configuration: unknown setting \"DefaultVoice\" ignored",
                                              "problem: configuration: \"TalvernPort\" has no value; ignored"}));
    EXPECT_EQ(ParseTalvernConf("talvernlibrary /opt/talvern/libtalvern.so # unquoted\n", base).library,
              "/opt/talvern/libtalvern.so");
}

}  // namespace
}  // namespace host
