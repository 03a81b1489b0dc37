#include "command_parser.h"

#include <gtest/gtest.h>

namespace emacspeak {
namespace {

struct ParseCase {
    std::string line;
    std::optional<Command> command;
    std::string problem;
};

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, ReadsWordsAndBracedArgumentsAndRefusesWhatIsMalformed) {
    const ParseCase& c = GetParam();
    const ParsedLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Parsing,
    ::testing::Values(
        ParseCase{"s", Command{"s", {}}, ""},
        ParseCase{"q {Hello, world. }", Command{"q", {"Hello, world. "}}, ""},
        ParseCase{"tts_sync_state all 0 0 1 75", Command{"tts_sync_state", {"all", "0", "0", "1", "75"}}, ""},
        ParseCase{"tts_reset \r", Command{"tts_reset", {}}, ""},
        ParseCase{"c { }", Command{"c", {" "}}, ""},
        ParseCase{"q {}", Command{"q", {""}}, ""},
        ParseCase{"q {a {nested} b}", Command{"q", {"a {nested} b"}}, ""},
        ParseCase{"tts_say hello  world", Command{"tts_say", {"hello", "world"}}, ""},
        ParseCase{"t 500 75", Command{"t", {"500", "75"}}, ""},
        ParseCase{"", std::nullopt, ""},
        ParseCase{"   \t", std::nullopt, ""},
        ParseCase{"q {never closed", std::nullopt, "unbalanced braces"},
        ParseCase{"q {a}}", std::nullopt, "text right after a closing brace"},
        ParseCase{"q closed}", std::nullopt, "a brace inside a word"},
        ParseCase{"q} x", std::nullopt, "a brace inside a word"},
        ParseCase{"} q", std::nullopt, "a closing brace with none open"},
        ParseCase{"{q x} y", std::nullopt, "a command word in braces"},
        ParseCase{"q {caf\xC3\xA9}", Command{"q", {"caf\xC3\xA9"}}, ""},
        ParseCase{"q {caf\xE9 \xFF\xFEok}", Command{"q", {"caf ok"}}, "3 bytes that are not UTF-8 left out"},
        ParseCase{"q \xC0\x80{x}", Command{"q", {"x"}}, "2 bytes that are not UTF-8 left out"}));

}  // namespace
}  // namespace emacspeak
