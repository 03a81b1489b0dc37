#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The 256-entry table through which the host's text passes on its way to the
// synthesizer, with the index commands and the stop put into it (the reset
// string, the queries and the Q sequences go unchanged): entry i is the byte
// sent in place of input byte i.
class OemTable {
public:
    OemTable() noexcept { ResetToBase(); }

    // The system's ANSI-to-OEM conversion of every byte value.
    void ResetToBase() noexcept;
    // Translates the zero-terminated source into destination (which may be
    // source itself). The terminator is written, never looked up.
    void Translate(char* destination, const char* source) const noexcept;
    // Translates length bytes of source into destination (which may be
    // source itself); returns the end of what it wrote. Writes no terminator.
    char* TranslateRun(char* destination, const char* source, size_t length) const noexcept;
    // Translates the eight bytes at source, none of them 0, into destination
    // (which may be source itself). Inline, as TranslateRun: Speak calls them
    // for every run of text between two marks.
    void TranslateWord(char* destination, const char* source) const noexcept {
        TranslateWord(destination, source, unchangedBias);
    }
    // As TranslateWord, when only the first needed (0 to 8) bytes count:
    // with four or fewer, only four are looked up.
    void TranslateWordStart(char* destination, const char* source, size_t needed) const noexcept {
        TranslateWordStart(destination, source, needed, unchangedBias);
    }
    void SetEntry(uint8_t input, uint8_t output) noexcept;
    uint8_t Entry(uint8_t input) const noexcept { return entries[input]; }

    // Resets to the base mapping, then applies the entries of the first
    // section named sectionName (case folded for A to Z) of the file at path.
    // True when such a section was found.
    bool LoadCharacterSection(const char* path, const char* sectionName) noexcept;

private:
    static constexpr int kWordBytes = 8;
    uint8_t entries[256];
    // Bytes 1 to n - 1 map to themselves, for the largest n up to 128 (the
    // base mapping leaves all of ASCII alone), so a translation copies them
    // as they are. Held as 128 - n in every byte of a word, for the test in
    // TranslateWord; worked out whenever an entry changes, never per text.
    uint64_t unchangedBias;

    void FindUnchangedBytes() noexcept;
    // With the bias held by the caller: a store to destination might change
    // the member, as far as the compiler knows, so it would read it again.
    void TranslateWord(char* destination, const char* source, uint64_t bias) const noexcept {
        TranslateWordStart(destination, source, kWordBytes, bias);
    }
    void TranslateWordStart(char* destination, const char* source, size_t needed, uint64_t bias) const noexcept;
    // The top bit of each byte of word that does not map to itself.
    static uint64_t ChangedBytes(uint64_t word, uint64_t bias) noexcept;
};

inline uint64_t OemTable::ChangedBytes(uint64_t word, uint64_t bias) noexcept {
    // Adding the bias to each byte sets its top bit exactly when the byte
    // does not map to itself (bytes of 128 and up have it set already; a carry
    // out of one of them only comes with a word that is looked up anyway). With
    // no byte mapped to itself the bias is 127, and as no byte is 0 every word
    // is looked up.
    return ((word + bias) | word) & 0x8080808080808080u;
}

inline void OemTable::TranslateWordStart(char* destination, const char* source, size_t needed,
                                         uint64_t bias) const noexcept {
    uint64_t word;
    std::memcpy(&word, source, sizeof word);
    if (ChangedBytes(word, bias) == 0) {
        std::memcpy(destination, &word, sizeof word);
        return;
    }
    // Each byte is read before the byte at the same place is written, so
    // translating in place is safe.
    constexpr int kHalf = kWordBytes / 2;
#pragma GCC unroll 4
    for (int i = 0; i < kHalf; ++i) destination[i] = static_cast<char>(entries[static_cast<uint8_t>(source[i])]);
    if (needed <= kHalf) return;
#pragma GCC unroll 4
    for (int i = kHalf; i < kWordBytes; ++i) destination[i] = static_cast<char>(entries[static_cast<uint8_t>(source[i])]);
}

inline char* OemTable::TranslateRun(char* destination, const char* source, size_t length) const noexcept {
    const uint64_t bias = unchangedBias;
    for (size_t words = length / kWordBytes; words != 0; --words, source += kWordBytes, destination += kWordBytes) {
        TranslateWord(destination, source, bias);
    }
    for (size_t rest = length % kWordBytes; rest != 0; --rest, ++source, ++destination) {
        *destination = static_cast<char>(entries[static_cast<uint8_t>(*source)]);
    }
    return destination;
}
