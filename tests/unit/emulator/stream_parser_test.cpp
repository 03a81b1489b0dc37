#include "stream_parser.h"

#include <gtest/gtest.h>

namespace emulator {
namespace {

using namespace std::string_literals;
using Events = std::vector<DeviceEvent>;

DeviceEvent Text(std::string bytes) { return {EventKind::Text, 0, 0, std::move(bytes)}; }
DeviceEvent Unknown(std::string bytes) { return {EventKind::Unknown, 0, 0, std::move(bytes)}; }

std::string Describe(const Events& events) {
    std::string text;
    for (const DeviceEvent& event : events) {
        text += "[" + std::to_string(static_cast<int>(event.kind)) + " " + std::to_string(event.value) + " " +
                (event.letter != 0 ? std::string(1, event.letter) : "") + " \"" + event.bytes + "\"]";
    }
    return text;
}

struct ParseCase {
    std::string input;
    Events expected;
};

TEST(StreamParser, ReadsWhatTheDriverSends) {
    const ParseCase cases[] = {
        {"Hello, world.", {Text("Hello, world.")}},
        {" @W5 ", {Text(" "), {EventKind::Speed, 5}, Text(" ")}},
        {"@FA@AF@F0", {{EventKind::Pitch, 0, 'A'}, {EventKind::Volume, 0, 'F'}, {EventKind::Pitch, 0, '0'}}},
        {"@V6@D0@Q1", {{EventKind::Voice, 6}, {EventKind::VoiceOption, 0, 'D'}, {EventKind::VoiceOption, 1, 'Q'}}},
        {"a@I+b", {Text("a"), {EventKind::IndexMark}, Text("b")}},
        {"@I?\r\0"s, {{EventKind::IndexQuery}}},
        {"@L\r\0"s, {{EventKind::LanguageQuery}}},
        {"\r@=3\r", {{EventKind::Flush}, {EventKind::LanguageSwitch, 3}}},
        {"\x18\x1b=Q\x1b=q", {{EventKind::Stop}, {EventKind::UpperQ}, {EventKind::LowerQ}}},
        {" @D0 @Q0 \r", {{EventKind::Reset}}},
        {"\xe9\t\n", {Text("\xe9\t\n")}},
        // Not understood: named, never spoken.
        {"@Z1 x", {Unknown("@Z"), Text("1 x")}},
        {"@W0 @FZ", {Unknown("@W0"), Text(" "), Unknown("@FZ")}},
        {"@W @", {Unknown("@W"), Text(" ")}},
        {"@I?x\x1b=x\x1bZ", {Unknown("@I?x"), Unknown("\x1b=x"), Unknown("\x1bZ")}},
        {"@=\r@=12x", {Unknown("@="), {EventKind::Flush}, Unknown("@=12x")}},
        // Only the zero right after a query belongs to it.
        {"a\0@L\r\0\0"s, {Text("a"), Unknown(std::string(1, '\0')), {EventKind::LanguageQuery},
                                          Unknown(std::string(1, '\0'))}},
        {"@L\x18", {Unknown("@L"), {EventKind::Stop}}},
    };
    for (const ParseCase& c : cases) {
        StreamParser parser;
        Events events = parser.Feed(c.input);
        EXPECT_EQ(events, c.expected) << "input: " << c.input << "\ngot: " << Describe(events);
    }
}

TEST(StreamParser, CommandsSplitAcrossReadsStayWhole) {
    const std::string stream = "Hi @W3 @FA @I+ @I?\r\0\r@=2\r\x1b=Q"s;
    Events whole = StreamParser().Feed(stream);
    StreamParser parser;
    Events pieces;
    for (char byte : stream) {
        for (DeviceEvent& event : parser.Feed(std::string(1, byte))) {
            // Text comes byte by byte; join it as the whole feed does.
            if (event.kind == EventKind::Text && !pieces.empty() && pieces.back().kind == EventKind::Text) {
                pieces.back().bytes += event.bytes;
            } else {
                pieces.push_back(event);
            }
        }
    }
    EXPECT_EQ(pieces, whole) << Describe(pieces);
}

TEST(StreamParser, ResetStringInPiecesIsItsParts) {
    StreamParser parser;
    Events events = parser.Feed(" @D0 @");
    for (DeviceEvent& event : parser.Feed("Q0 \r")) events.push_back(event);
    EXPECT_EQ(events, (Events{Text(" "), {EventKind::VoiceOption, 0, 'D'}, Text(" "),
                              {EventKind::VoiceOption, 0, 'Q'}, Text(" "), {EventKind::Flush}}));
}

TEST(StreamParser, ResetForgetsAHalfReadCommand) {
    StreamParser parser;
    parser.Feed("@W");
    parser.Reset();
    EXPECT_EQ(parser.Feed("5"), Events{Text("5")});
}

}  // namespace
}  // namespace emulator
