#include "translation/oem_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/posix/ansi_to_oem_table.h"

namespace {

std::string Translated(const OemTable& table, const std::string& text) {
    std::string out(text.size() + 1, 'x');
    table.Translate(&out[0], text.c_str());
    return out;
}

TEST(OemTable, BaseMappingIsTheSameOnEverySystem) {
    // On Windows this is the system's own conversion: it must give the bytes
    // that the Linux build sends.
    OemTable table;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(table.Entry(static_cast<uint8_t>(i)), platform::kAnsiToOemTable[i]) << i;
    EXPECT_EQ(table.Entry(0xE9), 130);  // e acute
    EXPECT_EQ(table.Entry('A'), 'A');
}

TEST(OemTable, TranslatesEveryByteUpToTheTerminator) {
    OemTable table;
    table.SetEntry('b', 0);
    table.SetEntry(200, 'Z');
    table.SetEntry(0, 'Q');  // the terminator is never looked up
    EXPECT_EQ(Translated(table, ""), std::string(1, '\0'));
    EXPECT_EQ(Translated(table, "abc\xc8"), std::string("a\0cZ\0", 5));
}

TEST(OemTable, InPlaceGivesTheSameBytes) {
    OemTable table;
    table.SetEntry('a', 'e');
    const char text[] = "a\xe9 text \x80";
    char separate[sizeof text];
    char inPlace[sizeof text];
    std::memcpy(inPlace, text, sizeof text);
    table.Translate(separate, text);
    table.Translate(inPlace, inPlace);
    EXPECT_EQ(std::memcmp(separate, inPlace, sizeof text), 0);
}

TEST(OemTable, ResetUndoesEverySetEntry) {
    OemTable table;
    const OemTable base;
    for (int i = 0; i < 256; ++i) table.SetEntry(static_cast<uint8_t>(i), 7);
    table.ResetToBase();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(table.Entry(static_cast<uint8_t>(i)), base.Entry(static_cast<uint8_t>(i)));
}

}  // namespace
