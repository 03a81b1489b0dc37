// How a text is cut into words and clauses, and where the marks go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech_plan.h"

namespace cli {
namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, ControlCharactersSeparateWordsSoNoneReachesTheDevice) {
    EXPECT_EQ(SplitWords("  one\ttwo\r\nthree\x1b" "5\x1b" "four\x7f" "five\x18six\x01 "),
              (Words{"one", "two", "three", "5", "four", "five", "six"}));
    EXPECT_EQ(SplitWords("caf\xc3\xa9 \xe9t\xe9"), (Words{"caf\xc3\xa9", "\xe9t\xe9"}));
    EXPECT_EQ(SplitWords(" \r\n\t"), Words{});
}

// A clause as its first word, its number of words and its marks.
struct Planned {
    size_t first;
    size_t count;
    std::vector<size_t> marks;
    bool operator==(const Planned& other) const {
        return first == other.first && count == other.count && marks == other.marks;
    }
};

std::vector<Planned> Plan(const Words& words, ClauseSettings settings, MarkMode mode) {
    std::vector<Planned> planned;
    for (const Clause& clause : PlanClauses(words, settings, mode)) {
        planned.push_back({clause.firstWord, clause.wordCount, clause.marksAfter});
    }
    return planned;
}

void PrintTo(const Planned& clause, std::ostream* out) {
    *out << "{" << clause.first << ", " << clause.count << ", marks";
    for (size_t mark : clause.marks) *out << " " << mark;
    *out << "}";
}

// With three to five words: 0 "A." ends a sentence before the clause holds
// three words; 3 "d," ends the clause; 5 "(f.)" comes too early again, so
// 4 to 8 reach the most words; 9 is the rest.
const Words kText = {"A.", "b", "c", "d,", "e", "(f.)", "g", "h", "i", "j"};

struct PlanCase {
    const char* name;
    ClauseSettings settings;
    MarkMode mode;
    std::vector<Planned> clauses;
};

TEST(PlanClauses, ClausesEndAtPunctuationOnceLongEnoughAndAtTheMostWords) {
    const PlanCase cases[] = {
        {"word marks", {3, 5}, MarkMode::Word, {{0, 4, {0, 1, 2, 3}}, {4, 5, {4, 5, 6, 7, 8}}, {9, 1, {9}}}},
        {"sentence marks", {3, 5}, MarkMode::Sentence, {{0, 4, {0, 3}}, {4, 5, {5, 8}}, {9, 1, {9}}}},
        {"no marks", {3, 5}, MarkMode::None, {{0, 4, {}}, {4, 5, {}}, {9, 1, {}}}},
        {"a minimum above the maximum is the maximum", {9, 2}, MarkMode::None,
         {{0, 2, {}}, {2, 2, {}}, {4, 2, {}}, {6, 2, {}}, {8, 2, {}}}},
        {"a maximum below one is one", {-4, 0}, MarkMode::None,
         {{0, 1, {}}, {1, 1, {}}, {2, 1, {}}, {3, 1, {}}, {4, 1, {}}, {5, 1, {}}, {6, 1, {}}, {7, 1, {}},
          {8, 1, {}}, {9, 1, {}}}},
        {"a minimum of one ends at every punctuation", {1, 50}, MarkMode::None,
         {{0, 1, {}}, {1, 3, {}}, {4, 2, {}}, {6, 4, {}}}},
    };
    for (const PlanCase& row : cases) {
        EXPECT_EQ(Plan(kText, row.settings, row.mode), row.clauses) << row.name;
    }
}

TEST(PlanClauses, NoClauseCarriesMoreMarksThanTheDeviceCanCount) {
    const Words words(600, "word");
    std::vector<size_t> sizes;
    for (const Clause& clause : PlanClauses(words, {1000, 100000}, MarkMode::Word)) {
        EXPECT_EQ(clause.marksAfter.size(), clause.wordCount);
        sizes.push_back(clause.wordCount);
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{255, 255, 90}));
}

}  // namespace
}  // namespace cli
