#include "translation/oem_table.h"

#include <cstddef>

#include "platform/platform.h"

void OemTable::ResetToBase() noexcept {
    for (int i = 0; i < 256; ++i) entries[i] = static_cast<uint8_t>(i);
    platform::ConvertAnsiToOem(entries, entries, sizeof entries);
}

void OemTable::Translate(char* destination, const char* source) const noexcept {
    size_t i = 0;
    // Each source byte is read before the destination byte at the same index
    // is written, so translating in place is safe.
    for (; source[i] != '\0'; ++i) destination[i] = static_cast<char>(entries[static_cast<uint8_t>(source[i])]);
    destination[i] = '\0';
}
