#pragma once

#include <cstdint>

// The 256-entry table through which the host's text passes on its way to the
// synthesizer (the driver's own commands and queries go unchanged): entry i is
// the byte sent in place of input byte i.
class OemTable {
public:
    OemTable() noexcept { ResetToBase(); }

    // The system's ANSI-to-OEM conversion of every byte value.
    void ResetToBase() noexcept;
    // Translates the zero-terminated source into destination (which may be
    // source itself). The terminator is written, never looked up.
    void Translate(char* destination, const char* source) const noexcept;
    void SetEntry(uint8_t input, uint8_t output) noexcept { entries[input] = output; }
    uint8_t Entry(uint8_t input) const noexcept { return entries[input]; }

    // Resets to the base mapping, then applies the entries of the first
    // section named sectionName (case folded for A to Z) of the file at path.
    // True when such a section was found.
    bool LoadCharacterSection(const char* path, const char* sectionName) noexcept;

private:
    uint8_t entries[256];
};
