// A message cut into the pieces that go to the synthesizer one Speak at a
// time. Each piece is followed on the device by an index mark, so the module
// learns when the device has spoken it: at a mark of the message that mark is
// reported, and the last piece's mark says the whole message has been spoken.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ssml.h"

namespace speechd {

struct Chunk {
    std::string text;  // device text (host::ToDeviceText)
    std::string mark;  // the message's mark at the end of the text; empty for one of the module's own
    bool ownClause = false;  // a spelled character, which the device pauses after
    bool capital = false;    // a capital letter, said at the capitals' pitch

    bool operator==(const Chunk& other) const {
        return text == other.text && mark == other.mark && ownClause == other.ownClause && capital == other.capital;
    }
};

// Cuts at every mark, and inside longer text at a space (or, with none,
// anywhere) so that no piece holds more than maxBytes. Always gives at least
// one piece; trailing white space after the last mark adds none.
std::vector<Chunk> SplitIntoChunks(const std::vector<SsmlPart>& parts, size_t maxBytes);

// Speech-dispatcher resumes a paused message after the last of its own marks
// that was reported, so a pause may only end at one of them.
bool EndsAtResumePoint(const Chunk& chunk);

}  // namespace speechd
