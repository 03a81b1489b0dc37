/*
 * Checks how a sequence of items is cut into pieces, and which settings each text in a piece
 * carries. The planner is called directly with the fake device's profile, and no speech is played.
 * Most checks turn the pieces into one line of text, so a case is a row of items beside the line
 * expected. The later tests look into the pieces themselves, for settings that stand alone and for
 * long text that comes through whole.
 */
#include "speech/sequence_plan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_synthesizer.h"

namespace host::speech {
namespace {

// The numbers are speed 5, pitch 8 and volume 10. The expected lines below show only departures
// from these.
const VoiceSettings kSession{"Carol", "U S English", 5, 8, 10};

// A piece as one line: its texts in quotes, each after what it changes from
// the text before (S speed, P pitch, V volume, L language; the first from the
// session's), then #mark for each mark, ~ms for a break, / for a clause end
// and $ at the sequence's end; pieces apart by " | ".
std::string Described(const std::vector<SpeechPiece>& pieces) {
    std::string text;
    // Carried from text to text and across pieces, so a setting shows where it changes and not
    // again while it stays. The voice is not compared, so a change of voice would not show in the
    // line.
    VoiceSettings before = kSession;
    for (const SpeechPiece& piece : pieces) {
        if (!text.empty()) text += " | ";
        for (const SpeechText& part : piece.texts) {
            const VoiceSettings& now = part.settings;
            if (now.language != before.language) text += "L" + now.language;
            if (now.speed != before.speed) text += "S" + std::to_string(now.speed);
            if (now.pitch != before.pitch) text += "P" + std::to_string(now.pitch);
            if (now.volume != before.volume) text += "V" + std::to_string(now.volume);
            text += "'" + part.text + "'";
            before = now;
        }
        for (uint32_t mark : piece.marks) text += "#" + std::to_string(mark);
        if (piece.breakMs != 0) text += "~" + std::to_string(piece.breakMs);
        if (piece.clauseEnd) text += "/";
        if (piece.endsSequence) text += "$";
    }
    return text;
}

// A small pieceBytes lets a test force cuts with short words.
std::string Planned(std::vector<Item> items, size_t pieceBytes = 120) {
    const fake::FakeSynthesizer device;  // its profile: pitch 0 to 15, capitals 4 higher
    return Described(PlanSequence({1, std::move(items)}, kSession, device.profile, pieceBytes));
}

struct PlanCase {
    const char* what;
    std::vector<Item> items;
    const char* pieces;
};

TEST(SequencePlan, CutsASequenceWhereTheDeviceReportsBackWithTheSettingsOfEachText) {
    // Capitals raise pitch 8 to 12, and pitch 14 would become 18 but is held at 15. Of two speeds
    // in a row only the last before a text shows, and a setting after the last text shows nowhere.
    // Characters one by one are a single space apart, and the two UTF-8 bytes of the accented
    // letter become one byte. Control characters, the @ and the spaces beside them shrink to one
    // space.
    const PlanCase cases[] = {
        {"nothing", {}, "$"},
        {"text alone", {Item::Text("Hello there.")}, "'Hello there.'$"},
        {"marks end the text before them",
         {Item::Text("one"), Item::Mark(1), Item::Text("two"), Item::Mark(2)},
         "'one'#1 | 'two'#2$"},
        {"marks side by side share a piece",
         {Item::Text("one"), Item::Mark(1), Item::Mark(2), Item::Text("two")},
         "'one'#1#2 | 'two'$"},
        {"a mark first", {Item::Mark(7), Item::Text("one")}, "#7 | 'one'$"},
        {"a capital raised and back",
         {Item::CapitalPitch(true), Item::Text("A"), Item::CapitalPitch(false), Item::Text("b")},
         "P12'A'P8'b'$"},
        {"a pitch change among capitals raises the new pitch, held in the range",
         {Item::CapitalPitch(true), Item::Pitch(14), Item::Text("A"), Item::CapitalPitch(false)},
         "P15'A'$"},
        {"characters one by one",
         {Item::CharacterMode(true), Item::Text("ab c\xc3\xa9"), Item::CharacterMode(false), Item::Text(" word")},
         "'a b c \xe9 word'$"},
        {"a break ends a piece", {Item::Text("one"), Item::Break(250), Item::Text("two")}, "'one'~250 | 'two'$"},
        {"a break at the end", {Item::Text("one"), Item::Break(250)}, "'one'~250$"},
        {"a clause end ends a piece without a silence",
         {Item::Text("one"), Item::Break(0), Item::Break(0), Item::Text("two")},
         "'one'/ | 'two'$"},
        {"settings without text change nothing",
         {Item::Speed(5), Item::Text("a"), Item::Speed(2), Item::Speed(7), Item::Volume(10), Item::Text("b"),
          Item::Volume(3)},
         "'a'S7'b'$"},
        {"numbers out of range are held in it", {Item::Speed(40), Item::Text("a")}, "S9'a'$"},
        {"a language by name or code, and back to the session's",
         {Item::Language("de"), Item::Text("ja"), Item::Language(""), Item::Text("yes")},
         "LGerman'ja'LU S English'yes'$"},
        {"a language the device lacks changes nothing", {Item::Language("fr"), Item::Text("oui")}, "'oui'$"},
        {"text never carries commands", {Item::Text("bob@W9 \x1b" "5\x1b \x18!")}, "'bob W9 5 !'$"},
    };
    for (const PlanCase& row : cases) EXPECT_EQ(Planned(row.items), row.pieces) << row.what;
}

TEST(SequencePlan, CutsLongTextAtSpacesAndAWordLongerThanAPieceGoesWhole) {
    // With 12 bytes to a piece, "aaaa bbbb cc" would fit, so the cut falls after the second space,
    // at 10 bytes. The word of 15 goes whole with its space, 16 bytes. After "aaaa bbbb" 3 bytes
    // are left, too few for " cccc", so the second text starts a new piece and keeps its leading
    // space.
    const PlanCase cases[] = {
        {"cut at the last space that fits", {Item::Text("aaaa bbbb cccc dddd")}, "'aaaa bbbb ' | 'cccc dddd'$"},
        {"a text that fits", {Item::Text("aaaa bbbb")}, "'aaaa bbbb'$"},
        {"a long word", {Item::Text("aaaaaaaaaaaaaaa bb")}, "'aaaaaaaaaaaaaaa ' | 'bb'$"},
        {"text after text in the piece", {Item::Text("aaaa bbbb"), Item::Text(" cccc dddd")},
         "'aaaa bbbb' | ' cccc dddd'$"},
    };
    for (const PlanCase& row : cases) EXPECT_EQ(Planned(row.items, 12), row.pieces) << row.what;
}

TEST(SequencePlan, EveryTextKnowsAllItsSettingsSoThatSpeechCanGoAgainFromAnyPiece) {
    const fake::FakeSynthesizer device;
    const std::vector<SpeechPiece> pieces = PlanSequence(
        {1, {Item::Speed(3), Item::Text("a"), Item::Mark(1), Item::CapitalPitch(true), Item::Language("German"),
             Item::Text("B")}},
        kSession, device.profile, 120);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[1].texts.size(), 1u);
    // Speed 3 was set before the mark, in the first piece, and still stands here in full. Pitch 12
    // is the session's 8 raised by 4 for the capital.
    EXPECT_EQ(pieces[1].texts[0].settings, (VoiceSettings{"Carol", "German", 3, 12, 10}));
}

// Each cut is found once: a text of many pieces plans in time linear in its
// length (measured in bench/; here the cut pieces are checked whole).
TEST(SequencePlan, ALongTextIsCutWholeAndInOrder) {
    std::string text;
    for (int word = 0; word < 20000; ++word) text += "word" + std::to_string(word) + " ";
    const fake::FakeSynthesizer device;
    const std::vector<SpeechPiece> pieces = PlanSequence({1, {Item::Text(text)}}, kSession, device.profile, 120);
    std::string joined;
    for (const SpeechPiece& piece : pieces) {
        // The longest word with its space, "word19999 ", has 10 bytes, so no word is too long for
        // a piece and the limit holds throughout.
        EXPECT_LE(piece.textBytes, 120u);
        for (const SpeechText& part : piece.texts) joined += part.text;
    }
    // The right side equals text itself, which ends in a space: the cuts lose no byte, not even
    // the last space.
    EXPECT_EQ(joined, text.substr(0, text.size() - 1) + " ");
    EXPECT_TRUE(pieces.back().endsSequence);
}

}  // namespace
}  // namespace host::speech
