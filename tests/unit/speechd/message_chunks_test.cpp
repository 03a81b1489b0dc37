#include "message_chunks.h"

#include <gtest/gtest.h>

namespace speechd {
namespace {

SsmlPart Text(const std::string& text) { return {SsmlPart::Kind::Text, text}; }
SsmlPart Mark(const std::string& name) { return {SsmlPart::Kind::Mark, name}; }

struct ChunkCase {
    std::vector<SsmlPart> parts;
    size_t maxBytes;
    std::vector<Chunk> chunks;
};

class Chunking : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(Chunking, CutsAtMarksAndLongText) {
    EXPECT_EQ(SplitIntoChunks(GetParam().parts, GetParam().maxBytes), GetParam().chunks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Chunking,
    ::testing::Values(
        ChunkCase{{Text("One."), Mark("__spd_0"), Text(" Two")}, 80, {{"One.", "__spd_0"}, {" Two", ""}}},
        // A message that ends in a mark needs no piece after it; one that is
        // empty still gets one, so that it ends.
        ChunkCase{{Text("One."), Mark("m"), Text(" ")}, 80, {{"One.", "m"}}},
        ChunkCase{{}, 80, {{"", ""}}},
        ChunkCase{{Mark("a"), Mark("b")}, 80, {{"", "a"}, {"", "b"}}},
        // Long text is cut at the last space that fits, or anywhere.
        ChunkCase{{Text("aaa bbb ccc")}, 7, {{"aaa bbb", ""}, {" ccc", ""}}},
        ChunkCase{{Text("abcdefghij")}, 4, {{"abcd", ""}, {"efgh", ""}, {"ij", ""}}},
        ChunkCase{{Text("aa bb"), Mark("m"), Text("cc")}, 3, {{"aa", ""}, {" bb", "m"}, {"cc", ""}}},
        // Each cut looks for its space from where the last one ended.
        ChunkCase{{Text("aa b"), Text("ccccc dd")}, 4, {{"aa", ""}, {" bcc", ""}, {"ccc", ""}, {" dd", ""}}},
        // The text is converted for the device.
        ChunkCase{{Text("x@y\n\xC3\xA9")}, 80, {{"x y \xE9", ""}}}));

TEST(Chunking, OnlyTheServersMarksAreResumePoints) {
    EXPECT_TRUE(EndsAtResumePoint({"x", "__spd_12"}));
    EXPECT_FALSE(EndsAtResumePoint({"x", "client"}));
    EXPECT_FALSE(EndsAtResumePoint({"x", ""}));
}

}  // namespace
}  // namespace speechd
