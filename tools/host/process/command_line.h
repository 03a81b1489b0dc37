// Windows passes a program one command line, which the C runtime splits
// into arguments again: how one argument is written into it.
#pragma once

#include <string>

namespace host {

// In quotes, with backslashes doubled where they come before a quote.
inline std::string QuotedArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

}  // namespace host
