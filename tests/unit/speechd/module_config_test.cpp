#include "module_config.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace speechd {
namespace {

TEST(ModuleConfig, ReadsTheModulesKeys) {
    Log log(nullptr);
    log.SetLevel(0);
    const ModuleConfig config = ParseModuleConfig(
        "# a comment\n"
        "  TalvernPort \"/dev/ttyS1:19200,e,7,2\"  # the port\n"
        "talvernlibrary /opt/talvern/libtalvern.so # unquoted\n"
        "DefaultVoice \"ignored\"\n"
        "TalvernPort\n",
        log);
    EXPECT_EQ(config.port, "/dev/ttyS1:19200,e,7,2");
    EXPECT_EQ(config.library, "/opt/talvern/libtalvern.so");
}

TEST(ModuleConfig, KeepsTheDefaultsForWhatItDoesNotSay) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* sink = open_memstream(&text, &size);
    Log log(sink);
    const ModuleConfig config = ReadModuleConfig("/nonexistent/talvern.conf", log);
    std::fclose(sink);
    EXPECT_EQ(config.port, ModuleConfig{}.port);
    EXPECT_EQ(config.library, ModuleConfig{}.library);
    EXPECT_NE(std::string(text).find("/nonexistent/talvern.conf"), std::string::npos) << text;
    std::free(text);
}

}  // namespace
}  // namespace speechd
