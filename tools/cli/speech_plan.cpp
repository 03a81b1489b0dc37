#include "speech_plan.h"

#include <algorithm>

namespace cli {

namespace {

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

bool SeparatesWords(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
}

void WordSplitter::Feed(std::string_view piece, std::vector<std::string>& words) {
    size_t position = 0;
    while (position < piece.size()) {
        const size_t start = position;
        while (position < piece.size() && !SeparatesWords(piece[position])) ++position;
        partial_.append(piece.data() + start, position - start);
        if (position == piece.size()) return;  // the word may go on in the next piece
        if (!partial_.empty()) words.push_back(std::move(partial_));
        partial_.clear();
        while (position < piece.size() && SeparatesWords(piece[position])) ++position;
    }
}

void WordSplitter::Finish(std::vector<std::string>& words) {
    if (!partial_.empty()) words.push_back(std::move(partial_));
    partial_.clear();
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    WordSplitter splitter;
    splitter.Feed(text, words);
    splitter.Finish(words);
    return words;
}

void WordCounter::Feed(std::string_view piece) {
    for (const char c : piece) {
        const bool separates = SeparatesWords(c);
        count_ += (!separates && !inWord_) ? 1 : 0;
        inWord_ = !separates;
    }
}

ClausePlanner::ClausePlanner(ClauseSettings settings, MarkMode mode)
    : most_(static_cast<size_t>(std::clamp(settings.maxWordsInClause, 1, kMostWordsInClause))),
      least_(static_cast<size_t>(std::clamp<int32_t>(settings.minWordsInClause, 1, static_cast<int32_t>(most_)))),
      mode_(mode) {}

std::optional<Clause> ClausePlanner::Add(std::string word) {
    const size_t position = open_.words.size();
    const bool ends = position + 1 == most_ || (position + 1 >= least_ && EndsClause(word));
    if (mode_ == MarkMode::Word || (mode_ == MarkMode::Sentence && (ends || EndsSentence(word)))) {
        open_.marksAfter.push_back(position);
    }
    open_.words.push_back(std::move(word));
    return ends ? Close() : std::nullopt;
}

std::optional<Clause> ClausePlanner::Flush() {
    if (open_.words.empty()) return std::nullopt;
    // A sentence-marked clause ends in a mark, however it ended.
    if (mode_ == MarkMode::Sentence &&
        (open_.marksAfter.empty() || open_.marksAfter.back() + 1 != open_.words.size())) {
        open_.marksAfter.push_back(open_.words.size() - 1);
    }
    return Close();
}

std::optional<Clause> ClausePlanner::Close() {
    Clause clause = std::move(open_);
    open_ = Clause{};
    return clause;
}

std::vector<Clause> PlanClauses(const std::vector<std::string>& words, ClauseSettings settings, MarkMode mode) {
    ClausePlanner planner(settings, mode);
    std::vector<Clause> clauses;
    for (const std::string& word : words) {
        if (auto clause = planner.Add(word)) clauses.push_back(std::move(*clause));
    }
    if (auto clause = planner.Flush()) clauses.push_back(std::move(*clause));
    return clauses;
}

}  // namespace cli
