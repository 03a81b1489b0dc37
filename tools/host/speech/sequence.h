// What a host gives the engine to speak: a list of items, in order. Every
// host's own forms (the C interface's items, speech-dispatcher's SSML,
// spelling and capitals, Emacspeak's commands, SAPI's fragments) become
// these.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host::speech {

struct Item {
    enum class Kind : uint8_t {
        Text,           // text: UTF-8, spoken as text, never as device commands; items are
                        // joined as given, so words of two items want a space between them
        Mark,           // value: the host's mark, reported once the device has spoken what came before
        CapitalPitch,   // value 1: what follows at a capital letter's pitch (the device's
                        // upper-case increment above the pitch in force); 0: back
        CharacterMode,  // value 1: the text that follows spoken character by character; 0: off
        Break,          // value: a silence of that many milliseconds; 0: a clause end, so that
                        // what came before is said before what follows, with no silence of its own
        Language,       // text: a language the device lists, by its name or a code such as "de"
                        // or "en-GB"; empty: back to the session's. One the device lacks changes nothing.
        Speed,          // value: a device speed, for the rest of the sequence
        Volume,         // value: a device volume, for the rest of the sequence
        Pitch,          // value: a device pitch, for the rest of the sequence
    };

    Kind kind = Kind::Text;
    uint32_t value = 0;
    std::string text;

    static Item Text(std::string utf8) { return {Kind::Text, 0, std::move(utf8)}; }
    static Item Mark(uint32_t mark) { return {Kind::Mark, mark, {}}; }
    static Item CapitalPitch(bool on) { return {Kind::CapitalPitch, on ? 1u : 0u, {}}; }
    static Item CharacterMode(bool on) { return {Kind::CharacterMode, on ? 1u : 0u, {}}; }
    static Item Break(uint32_t milliseconds) { return {Kind::Break, milliseconds, {}}; }
    static Item Language(std::string nameOrCode) { return {Kind::Language, 0, std::move(nameOrCode)}; }
    static Item Speed(uint32_t speed) { return {Kind::Speed, speed, {}}; }
    static Item Volume(uint32_t volume) { return {Kind::Volume, volume, {}}; }
    static Item Pitch(uint32_t pitch) { return {Kind::Pitch, pitch, {}}; }
};

// Numbers out of the device's ranges are held within them. A sequence's own
// settings (language, speed, volume, pitch, capitals, character mode) end
// with it: the next one starts from the session's.
struct Sequence {
    uint64_t id = 0;  // the host's, told back with the sequence's events
    std::vector<Item> items;
};

}  // namespace host::speech
