// Bytes as a readable string for failure messages: printable ASCII as it is,
// every other byte (and the backslash) as \xNN.
#pragma once

#include <cstdio>
#include <string>

inline std::string Escaped(const std::string& bytes) {
    std::string shown;
    for (unsigned char c : bytes) {
        if (c >= ' ' && c < 0x7F && c != '\\') {
            shown.push_back(static_cast<char>(c));
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown;
}
