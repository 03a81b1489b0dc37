#include "code_pages.h"

#include <gtest/gtest.h>

namespace emulator {
namespace {

struct DecodeCase {
    int codePage;
    const char* bytes;
    const char* utf8;
};

// A letter of each page where it differs from the others, and the bytes
// below 128 as they are.
TEST(CodePages, DecodeEachPagesLettersToUnicode) {
    const DecodeCase cases[] = {
        {437, "Gr\x81\xe1" "e", "Grüße"},
        {852, "\x9f\xa7", "čž"},
        {853, "\x87\x9b", "çĝ"},
        {855, "\xa0\xa6", "ад"},
        {865, "\x9b\x9d", "øØ"},
        {866, "\x8f\xe0\xa8", "При"},
        {895, "\x80\x87\xa8", "Ččš"},
        {1252, "\x81", "ü"},  // unknown: read as 437
    };
    for (const DecodeCase& row : cases) {
        SCOPED_TRACE(row.codePage);
        EXPECT_EQ(DecodeCodePage(row.bytes, row.codePage), row.utf8);
    }
    EXPECT_EQ(DecodeCodePage("plain ASCII, 7 bits.", 866), "plain ASCII, 7 bits.");
}

}  // namespace
}  // namespace emulator
