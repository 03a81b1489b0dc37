// How a text is cut for the synthesizer: words, clauses of a bounded number
// of words, and where index marks go. Pure: nothing here talks to the driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class MarkMode { Word, Sentence, None };

// The words of a text. White space and every other control character
// separate words: a control character inside the text would otherwise reach
// the synthesizer as a command (ESC would even open an index mark).
std::vector<std::string> SplitWords(std::string_view text);

// The driver's clause settings, as it reports them (any value is possible:
// they come from a hand-written settings file).
struct ClauseSettings {
    int32_t minWordsInClause;
    int32_t maxWordsInClause;
};

// Every index mark that is pending on the device is counted in two hex
// digits, so a clause never carries more marks than that; with a mark per
// word, a clause never holds more words.
constexpr int32_t kMostMarksPending = 255;

struct Clause {
    size_t firstWord = 0;
    size_t wordCount = 0;
    // Word positions (into the whole text) after which a mark goes, rising.
    std::vector<size_t> marksAfter;
};

// Cuts the words into clauses of minWordsInClause to maxWordsInClause words
// (held within 1 to kMostMarksPending): a clause ends at the first word that
// ends in punctuation once it holds the minimum, and at the maximum in any
// case. Word marks go after every word; sentence marks after every word that
// ends a sentence and at the end of every clause, so that each clause's end
// can be followed; no marks with MarkMode::None.
std::vector<Clause> PlanClauses(const std::vector<std::string>& words, ClauseSettings settings, MarkMode mode);

}  // namespace cli
