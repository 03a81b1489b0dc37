// A message's items as one line, for the module's tests: 'text', #mark by
// its name, / a clause end, ^ and v a capital's pitch on and off.
#pragma once

#include <string>

#include "message_items.h"

namespace speechd::testing {

inline std::string Described(const Message& message) {
    using Kind = host::speech::Item::Kind;
    std::string line;
    for (const host::speech::Item& item : message.items) {
        if (!line.empty()) line += " ";
        switch (item.kind) {
            case Kind::Text: line += "'" + item.text + "'"; break;
            case Kind::Mark: line += "#" + message.marks.at(item.value); break;
            case Kind::Break: line += item.value == 0 ? "/" : "~" + std::to_string(item.value); break;
            case Kind::CapitalPitch: line += item.value != 0 ? "^" : "v"; break;
            default: line += "?"; break;
        }
    }
    return line;
}

}  // namespace speechd::testing
