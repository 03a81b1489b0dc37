// Emacspeak's text as the device is to say it: punctuation marks named as
// the punctuation mode asks, "camelCase" split into its words, a word in
// capitals raised to a capital letter's pitch (the device has no beep), and
// a letter spelled.
#pragma once

#include <string_view>
#include <vector>

#include "text/character_names.h"
#include "speech/sequence.h"

namespace emacspeak {

enum class Punctuation {
    None,  // no mark is named
    Some,  // the symbols prose does not use (IsNamedInSome)
    All,   // every mark
};

struct TextStyle {
    Punctuation punctuation = Punctuation::All;
    bool capitalWordPitch = false;  // Emacspeak's all-caps beep
    bool splitCaps = false;
};

// Whether a mark is named in "some" mode: # $ % & * + / < = > @ \ ^ _ ` | ~
// and the currency, section and degree signs; not . , ; : ! ? ' " ( ) - [ ] { }.
bool IsNamedInSome(char32_t mark);

// Appends what the device is to say for `text` (UTF-8): text items, with a
// word in capitals between capital-pitch items.
void AppendSpokenText(std::string_view text, const TextStyle& style, const host::CharacterNames& names,
                      std::vector<host::speech::Item>& items);

// What `l` says: a letter in character mode, at a capital's pitch when
// `capitalPitch` is set and it is a capital; any other character by its
// name; more than one character as text.
std::vector<host::speech::Item> LetterItems(std::string_view text, bool capitalPitch,
                                            const host::CharacterNames& names);

}  // namespace emacspeak
