// A sequence as the engine feeds it: cut into pieces that each end where the
// device is to report back (a host mark, a break or clause end, a piece long
// enough, the end). Each text carries the settings it is to be spoken with,
// so that speech can be given again from any piece, and only what differs
// from what the device holds need go out. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/synthesizer.h"
#include "speech/sequence.h"
#include "speech/voice_settings.h"

namespace host::speech {

// Device text (host::ToDeviceText) and what it is spoken with.
struct SpeechText {
    VoiceSettings settings;
    std::string text;
};

struct SpeechPiece {
    uint64_t sequence = 0;
    std::vector<SpeechText> texts;
    std::vector<uint32_t> marks;  // the host marks the device has reached at its end
    uint32_t breakMs = 0;         // silence after it
    bool clauseEnd = false;       // what it says is said before what follows
    bool endsSequence = false;
    size_t textBytes = 0;
};

// `sequence` spoken from the session's settings `session`, on the device
// `profile` describes; a longer run of text is cut at a space into pieces
// of about `pieceBytes`, so that the device never holds much more than that
// ahead of the last place it reported. The last piece ends the sequence.
// Linear in the sequence's size.
std::vector<SpeechPiece> PlanSequence(const Sequence& sequence, const VoiceSettings& session,
                                      const DeviceProfile& profile, size_t pieceBytes);

}  // namespace host::speech
