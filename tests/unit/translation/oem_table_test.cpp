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

// The table's entries one byte at a time, as the words must come out.
std::string LookedUp(const OemTable& table, const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(table.Entry(static_cast<uint8_t>(c)));
    return out;
}

// Translating a word at a time copies the bytes that map to themselves and
// looks up the rest: every byte value, at every place in a word and at the
// ends of runs of every length, against the entries one at a time, for
// tables that leave none, a part or all of ASCII alone; and the start of a
// word, of every length.
TEST(OemTable, WordsGiveTheEntriesOfEveryByte) {
    std::string bytes;
    for (int i = 1; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string ascii = "Plain words, as most text is. ";
    const std::string texts[] = {bytes, ascii + ascii + ascii, ascii + bytes + ascii, ascii + "\x80" + ascii};

    const struct {
        const char* what;
        void (*change)(OemTable&);
    } tables[] = {
        {"base", [](OemTable&) {}},
        {"every byte changed",
         [](OemTable& t) {
             for (int i = 0; i < 256; ++i) t.SetEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i));
         }},
        {"one letter changed", [](OemTable& t) { t.SetEntry('m', 'M'); }},
        {"byte 1 changed", [](OemTable& t) { t.SetEntry(1, 2); }},
        {"byte 127 changed", [](OemTable& t) { t.SetEntry(127, '?'); }},
        {"changed and set back", [](OemTable& t) { t.SetEntry('!', '.'); t.SetEntry('!', '!'); }},
        {"reset after a change", [](OemTable& t) { t.SetEntry('A', 'B'); t.ResetToBase(); }},
    };
    for (const auto& table : tables) {
        OemTable oem;
        table.change(oem);
        for (const std::string& text : texts) {
            for (size_t start = 0; start < 9; ++start) {
                for (size_t length = 0; start + length <= text.size(); length += 1 + length / 4) {
                    const std::string run = text.substr(start, length);
                    std::string out(length + 8, 'x');
                    EXPECT_EQ(oem.TranslateRun(&out[0], run.data(), length), &out[0] + length);
                    EXPECT_EQ(out, LookedUp(oem, run) + std::string(8, 'x'))
                        << table.what << ", " << start << "+" << length;
                    std::string inPlace = run;
                    oem.TranslateRun(&inPlace[0], inPlace.data(), length);
                    EXPECT_EQ(inPlace, LookedUp(oem, run)) << table.what << ", in place";
                }
                // The start of a word: as many bytes as count come out right,
                // and nothing is written past the word.
                for (size_t needed = 0; needed <= 8 && start + 8 <= text.size(); ++needed) {
                    std::string out(16, 'x');
                    oem.TranslateWordStart(&out[0], text.data() + start, needed);
                    EXPECT_EQ(out.substr(0, needed), LookedUp(oem, text.substr(start, needed)))
                        << table.what << ", " << start << ", first " << needed;
                    EXPECT_EQ(out.substr(8), std::string(8, 'x')) << table.what << ", first " << needed;
                }
            }
        }
    }
}

TEST(OemTable, ResetUndoesEverySetEntry) {
    OemTable table;
    const OemTable base;
    for (int i = 0; i < 256; ++i) table.SetEntry(static_cast<uint8_t>(i), 7);
    table.ResetToBase();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(table.Entry(static_cast<uint8_t>(i)), base.Entry(static_cast<uint8_t>(i)));
}

}  // namespace
