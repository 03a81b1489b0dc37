// The texts and tables that Speak is measured on, and the floor it is
// measured against: a plain loop that copies the same text through the
// 256-byte table. Shared by speak_bench (wall time) and speak_instructions
// (instruction counts under callgrind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "translation/oem_table.h"

namespace speak_cases {

constexpr const char* kProse =
    "Good morning. This is the synthesizer, reading through its driver library as a screen "
    "reader would; every word carries an index mark, so the host follows the voice word by "
    "word, and the transcript shows what was sent and what was spoken. ";

// The prose repeated up to bytes; with marks, an index mark (ESC, number,
// ESC) follows every word, numbered as a host numbers them.
inline std::string Text(size_t bytes, bool marked) {
    std::string text;
    text.reserve(bytes + 64);
    uint32_t mark = 0;
    for (const char* word = kProse; text.size() < bytes;) {
        const char* space = std::strchr(word, ' ');
        text.append(word, static_cast<size_t>(space - word));
        if (marked) text += "\x1b" + std::to_string(mark++ % 65535 + 1) + "\x1b";
        text += ' ';
        word = space[1] != '\0' ? space + 1 : kProse;
    }
    text.resize(bytes);
    return text;
}

struct Case {
    const char* name;
    bool marked;
    bool everyByteChanged;  // else the base table, which leaves ASCII alone
};

// ascii: the table leaves every byte alone. plain and marked: a table that
// changes every byte, so nothing can be skipped.
constexpr Case kCases[] = {
    {"ascii", false, false},
    {"plain", false, true},
    {"marked", true, true},
    {"marked-ascii", true, false},
};

inline void ChangeEveryByte(OemTable& table) {
    for (int i = 0; i < 256; ++i) table.SetEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i));
}

// The floor: one lookup and one store per byte, no marks, no terminator.
[[gnu::noinline]] inline void CopyThroughTable(const OemTable& table, const char* text, size_t length, char* out) {
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(table.Entry(static_cast<uint8_t>(text[i])));
}

}  // namespace speak_cases
