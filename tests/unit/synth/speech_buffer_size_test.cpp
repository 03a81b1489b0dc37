// Speak's working buffer: the worst case of a text, or no size at all when
// that cannot be represented (the 32-bit build's limit, tested under Wine).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "synth/speech_buffer_size.h"

namespace {

constexpr size_t kLongest = (SIZE_MAX - 5) / 5;

TEST(SpeechBufferSize, IsTheWorstCasePlusTheTerminator) {
    const struct {
        size_t textLength;
        size_t size;
    } cases[] = {
        {1, 6},  // a lone ESC: " @I+ " and the terminator
        {2, 8},
        {3, 11},
        {kLongest, (5 * kLongest + 5) / 2 + 1},
    };
    for (const auto& c : cases) {
        size_t size = 0;
        EXPECT_TRUE(SpeechBufferSize(c.textLength, size)) << c.textLength;
        EXPECT_EQ(size, c.size) << c.textLength;
    }
}

TEST(SpeechBufferSize, RefusesWhatWouldWrap) {
    for (size_t textLength : {kLongest + 1, SIZE_MAX / 2, SIZE_MAX}) {
        size_t size = 7;
        EXPECT_FALSE(SpeechBufferSize(textLength, size)) << textLength;
        EXPECT_EQ(size, 7u);
    }
}

TEST(SpeechBufferSize, On32BitsTheLimitIsNear860Megabytes) {
    if (sizeof(size_t) != 4) GTEST_SKIP() << "a 32-bit build's limit";
    size_t size = 0;
    EXPECT_TRUE(SpeechBufferSize(858993458u, size));
    EXPECT_EQ(size, 2147483648u);
    // 5n + 5 would wrap to 4, and the buffer to 3 bytes.
    EXPECT_FALSE(SpeechBufferSize(858993459u, size));
}

}  // namespace
