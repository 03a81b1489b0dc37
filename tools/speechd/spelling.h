// Spelled text: each character said as a clause of its own, so that the
// device pauses after it; letters as they are, everything else by its name
// in the language spoken. Capital letters are marked as the server's
// cap_let_recogn asks, in spelled text and in CHAR messages: by the word for
// a capital, or at a capital's pitch.
#pragma once

#include <string_view>
#include <vector>

#include "message_items.h"
#include "speech_settings.h"
#include "ssml.h"
#include "text/character_names.h"

namespace speechd {

// Each character that the device can say, with the message's marks where
// they were.
Message Spelled(const std::vector<SsmlPart>& parts, const host::CharacterNames& names, CapitalStyle capitals);

// A CHAR message: one character is spelled; anything longer (the server's
// name for a character it has named) is said as it is.
Message CharacterMessage(std::string_view text, const host::CharacterNames& names, CapitalStyle capitals);

}  // namespace speechd
