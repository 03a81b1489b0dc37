// How a text is cut for the synthesizer: words, clauses of a bounded number
// of words, and where index marks go. Both work on text as it arrives, a
// piece at a time. Pure: nothing here talks to the driver or reads a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/mark_tracker.h"

namespace cli {

enum class MarkMode { Word, Sentence, None };

// White space and every other control character separate words: a control
// character inside the text would otherwise reach the synthesizer as a
// command (ESC would even open an index mark). No byte of a multi-byte UTF-8
// character separates words, so a word is always whole characters.
bool SeparatesWords(char c);

// Cuts text into words as it arrives: a word that a piece ends in the middle
// of is kept until the next piece (or the end) completes it.
class WordSplitter {
public:
    // Appends the words that this piece completes.
    void Feed(std::string_view piece, std::vector<std::string>& words);
    // The text has ended: appends the last word, if one is open.
    void Finish(std::vector<std::string>& words);
    bool HoldsPart() const { return !partial_.empty(); }

private:
    std::string partial_;
};

// The words of a whole text.
std::vector<std::string> SplitWords(std::string_view text);

// Counts words as WordSplitter finds them, without keeping any.
class WordCounter {
public:
    void Feed(std::string_view piece);
    uint64_t count() const { return count_; }

private:
    uint64_t count_ = 0;
    bool inWord_ = false;
};

// The driver's clause settings, as it reports them (any value is possible:
// they come from a hand-written settings file).
struct ClauseSettings {
    int32_t minWordsInClause;
    int32_t maxWordsInClause;
};

// A clause never carries more marks than the device can hold pending
// (host::kMostMarksPending); with a mark per word, it never holds more words.
constexpr int32_t kMostWordsInClause = static_cast<int32_t>(host::kMostMarksPending);

struct Clause {
    std::vector<std::string> words;
    // Positions in `words` after which a mark goes, rising.
    std::vector<size_t> marksAfter;
};

// Cuts words into clauses of minWordsInClause to maxWordsInClause words
// (held within 1 to kMostWordsInClause): a clause ends at the first word that
// ends in punctuation once it holds the minimum, and at the maximum in any
// case. Word marks go after every word; sentence marks after every word that
// ends a sentence and at the end of every clause, so that each clause's end
// can be followed; no marks with MarkMode::None.
class ClausePlanner {
public:
    ClausePlanner(ClauseSettings settings, MarkMode mode);

    // Takes the next word; gives the clause that it ends, if it ends one.
    std::optional<Clause> Add(std::string word);
    // The words held so far as a clause of their own (the text ended or
    // pauses), if there are any.
    std::optional<Clause> Flush();
    bool Holding() const { return !open_.words.empty(); }

private:
    std::optional<Clause> Close();

    size_t most_;
    size_t least_;
    MarkMode mode_;
    Clause open_;
};

// The clauses of a whole list of words.
std::vector<Clause> PlanClauses(const std::vector<std::string>& words, ClauseSettings settings, MarkMode mode);

}  // namespace cli
