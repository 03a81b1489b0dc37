// The size of Speak's working buffer, checked against size_t.
#pragma once

#include <cstddef>
#include <cstdint>

// A mark takes at least two characters of text (one for a lone ESC at the
// end) and becomes five, so n characters give at most (5n + 5) / 2, plus the
// terminator. False when that does not fit a size_t (from 858,993,459
// characters on a 32-bit system): Speak then has no room for the text.
inline bool SpeechBufferSize(size_t textLength, size_t& size) noexcept {
    if (textLength > (SIZE_MAX - 5) / 5) return false;
    size = (5 * textLength + 5) / 2 + 1;
    return true;
}
