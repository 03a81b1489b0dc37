// Reads the byte stream from the driver as the synthesizer does: plain text,
// "@" commands, control characters and escape sequences. Incremental: a
// command split across two reads is still one command.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace emulator {

enum class EventKind {
    Text,            // bytes: printable characters and white space
    Speed,           // value: 1 to 9
    Pitch,           // letter: one of "0123456789ABCDEFGH"
    Volume,          // letter: as for pitch
    Voice,           // value: the digit after "@V"
    VoiceOption,     // letter "D" or "Q", value: its digit
    IndexMark,       // "@I+"
    IndexQuery,      // "@I?\r"
    LanguageQuery,   // "@L\r"
    LanguageSwitch,  // value: the position in "@=%d\r"
    Flush,           // "\r": a clause boundary
    Stop,            // CAN
    UpperQ,          // ESC "=Q"
    LowerQ,          // ESC "=q"
    Reset,           // " @D0 @Q0 \r" arriving in one piece
    Unknown,         // bytes: what was not understood
};

struct DeviceEvent {
    DeviceEvent(EventKind kind, int value = 0, char letter = 0, std::string bytes = {})
        : kind(kind), value(value), letter(letter), bytes(std::move(bytes)) {}

    EventKind kind;
    int value;
    char letter;
    std::string bytes;

    bool operator==(const DeviceEvent& other) const {
        return kind == other.kind && value == other.value && letter == other.letter && bytes == other.bytes;
    }
};

class StreamParser {
public:
    std::vector<DeviceEvent> Feed(std::string_view bytes);
    // Forgets a command begun and not finished.
    void Reset();

private:
    enum class State { Ground, At, AtValue, AtIndex, AtIndexQuery, AtLanguageQuery, AtLanguageSwitch, Escape, EscapeEquals };

    void Step(unsigned char byte, std::vector<DeviceEvent>& events);
    void StepGround(unsigned char byte, std::vector<DeviceEvent>& events);
    void Finish(DeviceEvent event, std::vector<DeviceEvent>& events);
    void Reject(unsigned char byte, std::vector<DeviceEvent>& events);

    State state_ = State::Ground;
    std::string command_;        // bytes of the command read so far
    int number_ = 0;             // the language position read so far
    bool queryZeroDue_ = false;  // a query's trailing zero byte may follow
};

}  // namespace emulator
