#pragma once

#include <cstdint>
#include <map>

#include "translation/oem_table.h"

// Entries of table that differ from the base mapping, by input byte.
inline std::map<int, int> Overrides(const OemTable& table) {
    const OemTable base;
    std::map<int, int> overrides;
    for (int i = 0; i < 256; ++i) {
        const uint8_t input = static_cast<uint8_t>(i);
        if (table.Entry(input) != base.Entry(input)) overrides[i] = table.Entry(input);
    }
    return overrides;
}
