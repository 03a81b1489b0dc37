// How a text is cut into words and clauses, and where the marks go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "say/speech_plan.h"

namespace cli {
namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, ControlCharactersSeparateWordsSoNoneReachesTheDevice) {
    EXPECT_EQ(SplitWords("  one\ttwo\r\nthree\x1b" "5\x1b" "four\x7f" "five\x18six\x01 "),
              (Words{"one", "two", "three", "5", "four", "five", "six"}));
    EXPECT_EQ(SplitWords("caf\xc3\xa9 \xe9t\xe9"), (Words{"caf\xc3\xa9", "\xe9t\xe9"}));
    EXPECT_EQ(SplitWords(" \r\n\t"), Words{});
}

// Text that arrives in pieces cut anywhere, even inside a word or a UTF-8
// character, gives the words of the whole text, each once and whole.
TEST(WordSplitter, PiecesCutAnywhereGiveTheWordsOfTheWholeText) {
    const std::string text = "  caf\xc3\xa9 na\xc3\xafve\tend.\r\n\xe2\x82\xac  x";
    const Words whole = SplitWords(text);
    EXPECT_EQ(whole, (Words{"caf\xc3\xa9", "na\xc3\xafve", "end.", "\xe2\x82\xac", "x"}));
    for (size_t pieceSize = 1; pieceSize <= text.size(); ++pieceSize) {
        WordSplitter splitter;
        Words words;
        WordCounter counter;
        for (size_t at = 0; at < text.size(); at += pieceSize) {
            splitter.Feed(std::string_view(text).substr(at, pieceSize), words);
            counter.Feed(std::string_view(text).substr(at, pieceSize));
        }
        splitter.Finish(words);
        EXPECT_EQ(words, whole) << "pieces of " << pieceSize;
        EXPECT_EQ(counter.count(), whole.size()) << "pieces of " << pieceSize;
    }
}

// A pause in the input ends the clause early; sentence marks still end it
// with a mark, so that its end can be followed.
TEST(ClausePlanner, AFlushedClauseEndsWithAMarkForSentences) {
    ClausePlanner sentences({10, 50}, MarkMode::Sentence);
    EXPECT_FALSE(sentences.Add("Hello."));
    EXPECT_FALSE(sentences.Add("again"));
    const std::optional<Clause> clause = sentences.Flush();
    ASSERT_TRUE(clause);
    EXPECT_EQ(clause->words, (Words{"Hello.", "again"}));
    EXPECT_EQ(clause->marksAfter, (std::vector<size_t>{0, 1}));
    EXPECT_FALSE(sentences.Holding());
    EXPECT_FALSE(sentences.Flush());
}

// A clause as its first word (counted through the whole text), its number
// of words and its marks (also counted through the whole text).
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
    size_t first = 0;
    for (const Clause& clause : PlanClauses(words, settings, mode)) {
        std::vector<size_t> marks;
        for (size_t mark : clause.marksAfter) marks.push_back(first + mark);
        planned.push_back({first, clause.words.size(), marks});
        EXPECT_EQ(clause.words, Words(words.begin() + first, words.begin() + first + clause.words.size()));
        first += clause.words.size();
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
        EXPECT_EQ(clause.marksAfter.size(), clause.words.size());
        sizes.push_back(clause.words.size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{255, 255, 90}));
}

}  // namespace
}  // namespace cli
