#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace emulator {
namespace {

std::string Written(bool json) {
    std::FILE* file = std::tmpfile();
    Transcript transcript(file, json);
    transcript.Log(1.2504, "index-query", {{"pending", 3}, {"reply", std::string("I\"3\\\r\x01\xe9", 7)}});
    transcript.Log(2, "text", {{"text", "hi"}});
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(Transcript, WritesTextForPeople) {
    EXPECT_EQ(Written(false),
              "1.250 index-query pending=3 reply=\"I\\\"3\\\\\\r\\x01\\xe9\"\n"
              "2.000 text \"hi\"\n");
}

TEST(Transcript, WritesOneJsonObjectPerLine) {
    EXPECT_EQ(Written(true),
              "{\"t\":1.250,\"event\":\"index-query\",\"pending\":3,\"reply\":\"I\\\"3\\\\\\r\\u0001\\u00e9\"}\n"
              "{\"t\":2.000,\"event\":\"text\",\"text\":\"hi\"}\n");
}

}  // namespace
}  // namespace emulator
