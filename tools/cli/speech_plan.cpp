#include "speech_plan.h"

#include <algorithm>

namespace cli {

namespace {

bool SeparatesWords(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
}

// The last character that is not a closing quote or bracket: "end.)" ends a
// sentence as "end." does.
char LastSignificant(const std::string& word) {
    for (auto it = word.rbegin(); it != word.rend(); ++it) {
        if (std::string_view(")]}\"'").find(*it) == std::string_view::npos) return *it;
    }
    return '\0';
}

bool EndsSentence(const std::string& word) {
    const char last = LastSignificant(word);
    return last == '.' || last == '!' || last == '?';
}

bool EndsClause(const std::string& word) {
    const char last = LastSignificant(word);
    return EndsSentence(word) || last == ',' || last == ';' || last == ':';
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && SeparatesWords(text[position])) ++position;
        const size_t start = position;
        while (position < text.size() && !SeparatesWords(text[position])) ++position;
        if (position > start) words.emplace_back(text.substr(start, position - start));
    }
    return words;
}

std::vector<Clause> PlanClauses(const std::vector<std::string>& words, ClauseSettings settings, MarkMode mode) {
    const size_t most = static_cast<size_t>(std::clamp(settings.maxWordsInClause, 1, kMostMarksPending));
    const size_t least = static_cast<size_t>(std::clamp<int32_t>(settings.minWordsInClause, 1, static_cast<int32_t>(most)));
    std::vector<Clause> clauses;
    Clause clause;
    for (size_t i = 0; i < words.size(); ++i) {
        if (clause.wordCount == 0) clause.firstWord = i;
        ++clause.wordCount;
        const bool last = i + 1 == words.size() || clause.wordCount == most ||
                          (clause.wordCount >= least && EndsClause(words[i]));
        const bool marked = mode == MarkMode::Word || (mode == MarkMode::Sentence && (last || EndsSentence(words[i])));
        if (marked) clause.marksAfter.push_back(i);
        if (last) {
            clauses.push_back(std::move(clause));
            clause = Clause{};
        }
    }
    return clauses;
}

}  // namespace cli
