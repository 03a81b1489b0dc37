#include "speech.h"

namespace emulator {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\f'); }

}  // namespace

std::string WordSpacing::Take(std::string_view text) {
    std::string words;
    for (char c : text) {
        if (IsWhiteSpace(c)) {
            breakDue_ = wordsTaken_;
            continue;
        }
        if (breakDue_) words += ' ';
        words += c;
        breakDue_ = false;
        wordsTaken_ = true;
    }
    return words;
}

}  // namespace emulator
