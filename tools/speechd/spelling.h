// Spelled text: each character a piece of its own, said as a clause of its
// own so that the device pauses after it; letters as they are, everything
// else by its name in the language spoken. Capital letters are marked as
// the server's cap_let_recogn asks, in spelled text and in CHAR messages.
#pragma once

#include <string_view>
#include <vector>

#include "text/character_names.h"
#include "message_chunks.h"
#include "speech_settings.h"
#include "ssml.h"

namespace speechd {

// One piece for each character that the device can say, with the
// message's marks where they were. Always gives at least one piece.
std::vector<Chunk> SpellIntoChunks(const std::vector<SsmlPart>& parts, const host::CharacterNames& names,
                                   CapitalStyle capitals);

// A CHAR message: one character is spelled; anything longer (the server's
// name for a character it has named) is said as it is.
std::vector<Chunk> CharacterChunks(std::string_view text, const host::CharacterNames& names, CapitalStyle capitals,
                                   size_t maxBytes);

}  // namespace speechd
