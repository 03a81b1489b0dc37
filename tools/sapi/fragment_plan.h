// SAPI's fragment list as the engine will speak it: cut into clauses, each
// given to the speaking engine as a sequence of its own (so that a rate or
// volume change reaches the next clause, and a skip can start again at any
// sentence), with a mark at each point where the application wants an
// event: bookmarks, and the start of each word and sentence when it asked
// for those. Portable: the Windows side fills the fragments in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sapi {

// What a fragment asks for (SPVACTIONS); the rest are left out.
enum class Action { Speak, Silence, Pronounce, Bookmark, SpellOut, Ignored };

// A fragment's XML state: added to the application's base values when its
// text is given to the engine.
struct FragmentState {
    uint16_t languageId = 0;  // 0: the voice's own
    long rate = 0;
    unsigned long volume = 100;
    long pitch = 0;
    bool operator==(const FragmentState& other) const {
        return languageId == other.languageId && rate == other.rate && volume == other.volume && pitch == other.pitch;
    }
};

struct Fragment {
    Action action = Action::Speak;
    std::u16string_view text;
    uint32_t sourceOffset = 0;  // of the text in the application's input, in UTF-16 units
    FragmentState state;
    uint32_t silenceMs = 0;
};

// Which events the application asked for.
struct EventInterest {
    bool bookmarks = false;
    bool words = false;
    bool sentences = false;
};

enum class EventKind { Bookmark, Word, Sentence };

struct PlannedEvent {
    EventKind kind = EventKind::Word;
    uint32_t offset = 0;  // Word, Sentence: where it starts in the input
    uint32_t length = 0;  // Word, Sentence: its length in UTF-16 units
    std::u16string bookmark;  // Bookmark: its name
    long number = 0;          // Bookmark: the number its name begins with, else 0
};

// A piece of a clause, in the state of the fragment it came from.
struct Piece {
    enum class Kind { Text, Spelled, Silence, Mark } kind = Kind::Text;
    std::string text;      // Text, Spelled: UTF-8
    uint32_t silenceMs = 0;
    size_t event = 0;      // Mark: the index of its event
    FragmentState state;
};

struct Clause {
    size_t sentence = 0;  // the sentence it belongs to, counted from 0
    bool startsSentence = false;
    std::vector<Piece> pieces;
};

struct Plan {
    std::vector<Clause> clauses;
    std::vector<PlannedEvent> events;
    size_t sentences = 0;
};

Plan PlanFragments(const std::vector<Fragment>& fragments, const EventInterest& interest);

// The clause at which sentence `sentence` starts; clauses.size() past the end.
size_t FirstClauseOf(const Plan& plan, size_t sentence);

}  // namespace sapi
