// Feeds arbitrary text to say's word and clause splitter, with clause
// settings, a mark mode and a piece length from the input's first bytes.
// The words must be the text without its separators, each free of them, the
// same whether the text comes whole or in pieces, and as many as the counter
// counts; the clauses must take every word once, in order, within their
// bounds, with marks rising inside each as the mode asks.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "speech_plan.h"

namespace {

using fuzz::Check;

constexpr size_t kHeader = 10;

bool Separates(char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }

// The words, each followed by one space: the text with each run of
// separators made one space and those at the start left out.
std::string PlainWords(std::string_view text) {
    std::string plain;
    bool inWord = false;
    for (const char c : text) {
        if (!Separates(c)) {
            plain += c;
            inWord = true;
        } else if (inWord) {
            plain += ' ';
            inWord = false;
        }
    }
    if (inWord) plain += ' ';
    return plain;
}

void CheckClauses(const std::vector<cli::Clause>& clauses, const std::vector<std::string>& words, int32_t most,
                  cli::MarkMode mode) {
    const size_t bound = static_cast<size_t>(std::clamp(most, 1, cli::kMostWordsInClause));
    size_t next = 0;
    for (const cli::Clause& clause : clauses) {
        const size_t count = clause.words.size();
        Check(count >= 1 && count <= bound, "a clause within its bound");
        Check(next + count <= words.size() && std::equal(clause.words.begin(), clause.words.end(), words.begin() + next),
              "clauses take the words in order");
        for (size_t i = 0; i < clause.marksAfter.size(); ++i) {
            Check(clause.marksAfter[i] < count, "a mark after a word of its clause");
            Check(i == 0 || clause.marksAfter[i] > clause.marksAfter[i - 1], "marks rising");
        }
        if (mode == cli::MarkMode::Word) Check(clause.marksAfter.size() == count, "a mark after each word");
        if (mode == cli::MarkMode::None) Check(clause.marksAfter.empty(), "no marks");
        if (mode == cli::MarkMode::Sentence) {
            Check(!clause.marksAfter.empty() && clause.marksAfter.back() == count - 1, "a mark at the clause's end");
        }
        next += count;
    }
    Check(next == words.size(), "every word in a clause");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    int32_t least = 0, most = 0;
    std::memcpy(&least, data, 4);
    std::memcpy(&most, data + 4, 4);
    const cli::MarkMode mode = data[8] % 3 == 0   ? cli::MarkMode::Word
                               : data[8] % 3 == 1 ? cli::MarkMode::Sentence
                                                  : cli::MarkMode::None;
    const size_t pieceLength = size_t{data[9]} + 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);

    const std::vector<std::string> words = cli::SplitWords(text);
    std::string joined;
    for (const std::string& word : words) {
        Check(!word.empty() && std::none_of(word.begin(), word.end(), Separates), "a word holds no separator");
        joined += word;
        joined += ' ';
    }
    Check(joined == PlainWords(text), "the words are the text without its separators");

    std::vector<std::string> streamed;
    cli::WordSplitter splitter;
    cli::WordCounter counter;
    for (size_t at = 0; at < text.size(); at += pieceLength) {
        splitter.Feed(text.substr(at, pieceLength), streamed);
        counter.Feed(text.substr(at, pieceLength));
    }
    splitter.Finish(streamed);
    Check(streamed == words, "the same words from pieces as from the whole");
    Check(counter.count() == words.size(), "as many words as counted");

    CheckClauses(cli::PlanClauses(words, {least, most}, mode), words, most, mode);
    return 0;
}
