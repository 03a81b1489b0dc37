// A speech sequence as the session feeds it: cut into pieces that each end
// where the device is to report back (a host mark, a break, a piece long
// enough, the end), each knowing the settings in force where it begins, so
// that speech can be given again from any piece after a pause. Pure: the
// device text and the capital pitch come from the rules the plan is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::c_api {

// The settings a device speaks with.
struct VoiceSettings {
    std::string voice;
    std::string language;  // a name the device lists; empty: none chosen
    int32_t speed = 0;
    int32_t pitch = 0;
    int32_t volume = 0;

    bool operator==(const VoiceSettings& other) const {
        return voice == other.voice && language == other.language && speed == other.speed &&
               pitch == other.pitch && volume == other.volume;
    }
};

// One item of a sequence, copied from the host's and checked: a language is
// a name the device lists, or empty for the session's.
struct SpeechItem {
    int32_t kind = 0;  // a talvern_host_item_kind
    uint32_t value = 0;
    std::string text;
};

struct SpeechStep {
    enum class Kind { Text, Language, Speed, Pitch, Volume };
    Kind kind;
    std::string text;  // Text: device text; Language: the name
    int32_t value = 0;
};

struct SpeechPiece {
    VoiceSettings start;  // in force where the piece begins
    std::vector<SpeechStep> steps;
    std::vector<uint32_t> marks;  // the host marks the device has reached at its end
    uint32_t breakMs = 0;         // silence after it
    bool endsSequence = false;
    size_t textBytes = 0;
};

struct PlanRules {
    // UTF-8 to what the device may be sent as text.
    std::function<std::string(std::string_view)> deviceText;
    // The pitch capitals are spoken at, from the pitch in force.
    std::function<int32_t(int32_t)> capitalPitch;
    // A longer run of text is cut at a space, so that the device never holds
    // much more than this ahead of the last place it reported.
    size_t pieceBytes = 120;
};

// The pieces of one sequence spoken from `start`; the last one ends it.
std::vector<SpeechPiece> PlanSequence(const std::vector<SpeechItem>& items, const VoiceSettings& start,
                                      const PlanRules& rules);

}  // namespace host::c_api
