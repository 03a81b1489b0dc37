/*
 * Fills the byte table from the platform's conversion or changes one entry, and after either works
 * out the bias again, since the inline word translation relies on it to pass unchanged bytes
 * through.
 */
#include "translation/oem_table.h"

#include <cstring>

#include "platform/platform.h"

void OemTable::ResetToBase() noexcept {
    for (int i = 0; i < 256; ++i) entries[i] = static_cast<uint8_t>(i);
    platform::ConvertAnsiToOem(entries, entries, sizeof entries);
    FindUnchangedBytes();
}

void OemTable::SetEntry(uint8_t input, uint8_t output) noexcept {
    entries[input] = output;
    FindUnchangedBytes();
}

void OemTable::FindUnchangedBytes() noexcept {
    // Byte 0 ends a text and is never looked up, whatever its entry.
    uint64_t below = 1;
    while (below < 128 && entries[below] == below) ++below;
    // If 65 is the first changed byte, each byte of the bias is 63: 64 + 63 = 127 leaves the top
    // bit clear, 65 + 63 = 128 sets it.
    unchangedBias = 0x0101010101010101u * (128 - below);
}

void OemTable::Translate(char* destination, const char* source) const noexcept {
    *TranslateRun(destination, source, std::strlen(source)) = '\0';
}
