#include "line_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace emacspeak {
namespace {

// What the splitter gives for `input` fed in pieces of `step` bytes, each
// line as its text or, when too long, as "<N>".
std::vector<std::string> Lines(const std::string& input, size_t step, size_t maxBytes) {
    std::vector<std::string> lines;
    const auto sink = [&lines](const Line& line) {
        lines.push_back(line.tooLong ? "<" + std::to_string(line.length) + ">" : line.text);
        if (!line.tooLong) {
            EXPECT_EQ(line.length, line.text.size());
        }
    };
    LineSplitter splitter(maxBytes);
    for (size_t at = 0; at < input.size(); at += step) splitter.Feed(std::string_view(input).substr(at, step), sink);
    splitter.Finish(sink);
    return lines;
}

TEST(LineSplitter, GivesTheSameLinesHoweverTheInputIsCut) {
    const std::string input = "s\nq {one}\n\nd\nl {a}";
    const std::vector<std::string> expected = {"s", "q {one}", "", "d", "l {a}"};
    for (size_t step : {1, 2, 3, 7, 100}) EXPECT_EQ(Lines(input, step, 64), expected) << step;
}

TEST(LineSplitter, LetsALineLongerThanTheLimitGoAndReadsOnAfterIt) {
    const std::string huge = "q {" + std::string(3000, 'x') + "}";
    for (size_t step : {1, 10, 4096}) {
        EXPECT_EQ(Lines("s\n" + huge + "\nd\n" + std::string(12, 'y'), step, 12),
                  (std::vector<std::string>{"s", "<3004>", "d", std::string(12, 'y')}))
            << step;
    }
    EXPECT_EQ(Lines(std::string(13, 'z'), 4, 12), std::vector<std::string>{"<13>"});
}

}  // namespace
}  // namespace emacspeak
