#include "module_config.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace speechd {
namespace {

TEST(ModuleConfig, WithoutAFileKeepsTheDefaultsAndLogsWhy) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* sink = open_memstream(&text, &size);
    Log log(sink);
    const ModuleConfig config = ReadModuleConfig("/nonexistent/talvern.conf", log);
    std::fclose(sink);
    EXPECT_EQ(config.port, DefaultModuleConfig().port);
    EXPECT_EQ(config.library, TALVERN_DEFAULT_LIBRARY);
    EXPECT_NE(std::string(text).find("/nonexistent/talvern.conf"), std::string::npos) << text;
    std::free(text);
}

}  // namespace
}  // namespace speechd
