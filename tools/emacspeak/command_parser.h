// One line of Emacspeak's protocol: a command word and its arguments,
// separated by white space, an argument in braces when it holds spaces
// ("q {Hello world}"); braces inside braces nest. Nothing is escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emacspeak {

struct Command {
    std::string word;
    std::vector<std::string> arguments;  // UTF-8, braces taken off

    bool operator==(const Command& other) const { return word == other.word && arguments == other.arguments; }
};

struct ParsedLine {
    std::optional<Command> command;  // nothing for a blank line or one that cannot be read
    // Why the line was not read, or a note on what was left out of it
    // (bytes that are not UTF-8); empty when all is well.
    std::string problem;
};

ParsedLine ParseCommandLine(std::string_view line);

// The text with every byte that begins no UTF-8 character taken out;
// `dropped` says how many there were.
std::string WellFormedUtf8(std::string_view text, size_t& dropped);

}  // namespace emacspeak
