// The synthesizer's answers to the driver's two queries, and how tests script
// them instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language_codes.h"

namespace emulator {

// "auto": the device's own answer; "none": no answer at all; otherwise the
// given bytes in hexadecimal (empty, short, malformed: whatever a test needs).
struct ReplyScript {
    enum class Mode { Automatic, Withheld, Scripted };
    Mode mode = Mode::Automatic;
    std::string bytes;

    static std::optional<ReplyScript> Parse(std::string_view text);
    // What to send: the scripted bytes, the automatic answer, or nothing.
    std::optional<std::string> Choose(const std::string& automatic) const;
};

// "I", the count as two hexadecimal digits low digit first, "\r". Counts
// beyond two digits are sent as 255.
std::string IndexReply(int pending);

// "L", the record count, ",", the record length "C", ",", one 12-byte record
// per language (five-digit code, then the name's first seven characters
// padded with spaces), "\r". Twelve bytes keep even a single record's reply
// at the 18 bytes a well-formed reply needs.
std::string LanguageReply(const std::vector<Language>& languages);

}  // namespace emulator
