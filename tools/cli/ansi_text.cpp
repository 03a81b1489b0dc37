#include "ansi_text.h"

#include "text_encoding.h"

namespace cli {

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!host::TakeUtf8(text)) return false;
    }
    return true;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string ansi;
    ansi.reserve(utf8.size());
    while (!utf8.empty()) {
        const char first = utf8.front();
        const auto character = host::TakeUtf8(utf8);
        // A stray byte goes as it is: it was most likely meant as ANSI.
        if (!character) {
            ansi.push_back(first);
        } else {
            ansi.push_back(static_cast<char>(host::Windows1252Byte(*character).value_or('?')));
        }
    }
    return ansi;
}

}  // namespace cli
