/*
 * Checks how a list of speech items becomes the pieces that are sent to the device. `Text` and
 * `Of` build the items, and `PlanSequence` cuts them up, given the voice settings in force and a
 * set of rules that clean text, raise capitals and limit a piece's size. `Described` flattens the
 * pieces into one line, so a table row can state the whole expected plan, order included. That
 * line leaves out the settings a piece starts from, so the last test compares those directly.
 */
#include "speech/sequence_plan.h"

#include <gtest/gtest.h>

#include "speech/capital_pitch.h"
#include "text/device_text.h"
#include "talvern_host.h"

namespace host::c_api {
namespace {

// A piece as one line: its steps (text in quotes, S speed, P pitch, V
// volume, L language), then #mark for each mark, ~ms for a break and $ at
// the sequence's end; pieces apart by " | ".
std::string Described(const std::vector<SpeechPiece>& pieces) {
    std::string text;
    for (const SpeechPiece& piece : pieces) {
        if (!text.empty()) text += " | ";
        for (const SpeechStep& step : piece.steps) {
            switch (step.kind) {
                case SpeechStep::Kind::Text: text += "'" + step.text + "'"; break;
                case SpeechStep::Kind::Language: text += "L" + step.text; break;
                case SpeechStep::Kind::Speed: text += "S" + std::to_string(step.value); break;
                case SpeechStep::Kind::Pitch: text += "P" + std::to_string(step.value); break;
                case SpeechStep::Kind::Volume: text += "V" + std::to_string(step.value); break;
            }
        }
        for (uint32_t mark : piece.marks) text += "#" + std::to_string(mark);
        // A break of 0 ms leaves no trace in the line, so a row cannot tell it from no break.
        if (piece.breakMs != 0) text += "~" + std::to_string(piece.breakMs);
        if (piece.endsSequence) text += "$";
    }
    return text;
}

// The numbers are speed, pitch and volume, and the expected lines depend on them: a speed of 5 or
// a volume of 10 changes nothing and gives no step, and a raised capital falls back to `P8`.
const VoiceSettings kStart{"Carol", "U S English", 5, 8, 10};

// The default of 120 bytes is more than the texts outside the long-text test need, so there only
// marks, breaks and the end divide the pieces.
PlanRules Rules(size_t pieceBytes = 120) {
    PlanRules rules;
    rules.deviceText = [](std::string_view text) { return ToDeviceText(text); };
    // A capital is spoken 3 above the pitch in force, but not above 15: 8 gives 11, while 14 gives
    // 15 and not 17.
    rules.capitalPitch = [](int32_t pitch) {
        return CapitalLetterPitch(static_cast<uint16_t>(pitch), 3, PitchRange{0, 15}).during;
    };
    rules.pieceBytes = pieceBytes;
    return rules;
}

SpeechItem Text(const char* text) { return {TALVERN_HOST_ITEM_TEXT, 0, text}; }
SpeechItem Of(int32_t kind, uint32_t value, const char* text = "") { return {kind, value, text}; }

struct PlanCase {
    const char* what;
    std::vector<SpeechItem> items;
    const char* pieces;
};

TEST(SequencePlan, CutsASequenceWhereTheDeviceReportsBackAndKeepsItsCommandsInOrder) {
    // An empty list still gives one piece, which carries the end of the sequence. A pitch set
    // while capitals are raised becomes the pitch to return to: `P11`, then `P15` for 14, then
    // `P14` rather than `P8`. Character mode puts one space between characters and does not double
    // the space already in `ab c`. An empty language name goes back to the one in `kStart`.
    const PlanCase cases[] = {
        {"nothing", {}, "$"},
        {"text alone", {Text("Hello there.")}, "'Hello there.'$"},
        {"marks end the text before them",
         {Text("one"), Of(TALVERN_HOST_ITEM_MARK, 1), Text("two"), Of(TALVERN_HOST_ITEM_MARK, 2)},
         "'one'#1 | 'two'#2$"},
        {"marks side by side share a piece",
         {Text("one"), Of(TALVERN_HOST_ITEM_MARK, 1), Of(TALVERN_HOST_ITEM_MARK, 2), Text("two")},
         "'one'#1#2 | 'two'$"},
        {"a mark first", {Of(TALVERN_HOST_ITEM_MARK, 7), Text("one")}, "#7 | 'one'$"},
        {"a capital raised and back",
         {Of(TALVERN_HOST_ITEM_CAPITAL_PITCH, 1), Text("A"), Of(TALVERN_HOST_ITEM_CAPITAL_PITCH, 0), Text("b")},
         "P11'A'P8'b'$"},
        {"a pitch change among capitals raises the new pitch",
         {Of(TALVERN_HOST_ITEM_CAPITAL_PITCH, 1), Of(TALVERN_HOST_ITEM_PITCH, 14), Text("A"),
          Of(TALVERN_HOST_ITEM_CAPITAL_PITCH, 0)},
         "P11P15'A'P14$"},
        {"characters one by one",
         {Of(TALVERN_HOST_ITEM_CHARACTER_MODE, 1), Text("ab c\xc3\xa9"), Of(TALVERN_HOST_ITEM_CHARACTER_MODE, 0),
          Text(" word")},
         "'a b c \xe9'' word'$"},
        {"a break ends a piece", {Text("one"), Of(TALVERN_HOST_ITEM_BREAK, 250), Text("two")}, "'one'~250 | 'two'$"},
        {"a break at the end", {Text("one"), Of(TALVERN_HOST_ITEM_BREAK, 250)}, "'one'~250$"},
        {"settings only where they change",
         {Of(TALVERN_HOST_ITEM_SPEED, 5), Text("a"), Of(TALVERN_HOST_ITEM_SPEED, 7), Of(TALVERN_HOST_ITEM_VOLUME, 10),
          Text("b")},
         "'a'S7'b'$"},
        {"a language and back to the session's",
         {Of(TALVERN_HOST_ITEM_LANGUAGE, 0, "German"), Text("ja"), Of(TALVERN_HOST_ITEM_LANGUAGE, 0, ""), Text("yes")},
         "LGerman'ja'LU S English'yes'$"},
        {"text never carries commands", {Text("bob@W9 \x1b" "5\x1b \x18!")}, "'bob W9 5 !'$"},
    };
    for (const PlanCase& row : cases) {
        EXPECT_EQ(Described(PlanSequence(row.items, kStart, Rules())), row.pieces) << row.what;
    }
}

TEST(SequencePlan, CutsLongTextAtSpacesAndAWordLongerThanAPieceGoesWhole) {
    // With 12 bytes to a piece, `aaaa bbbb ` takes 10 and `cccc` would make 14, so the cut comes
    // after the space, which stays with the first piece. The 15-letter word passes the limit but
    // is not split. In the last row 9 and 10 bytes do not fit together, so the second text opens a
    // piece of its own, leading space included.
    const PlanCase cases[] = {
        {"cut at the last space that fits", {Text("aaaa bbbb cccc dddd")}, "'aaaa bbbb ' | 'cccc dddd'$"},
        {"a text that fits", {Text("aaaa bbbb")}, "'aaaa bbbb'$"},
        {"a long word", {Text("aaaaaaaaaaaaaaa bb")}, "'aaaaaaaaaaaaaaa ' | 'bb'$"},
        {"text after text in the piece", {Text("aaaa bbbb"), Text(" cccc dddd")}, "'aaaa bbbb' | ' cccc dddd'$"},
    };
    for (const PlanCase& row : cases) {
        EXPECT_EQ(Described(PlanSequence(row.items, kStart, Rules(12))), row.pieces) << row.what;
    }
}

TEST(SequencePlan, EachPieceStartsFromTheSettingsInForceWhereItBegins) {
    // The mark closes the first piece after `a`. The raised pitch and the language come after it,
    // so they are steps of the second piece and not part of its start.
    const std::vector<SpeechItem> items = {
        Of(TALVERN_HOST_ITEM_SPEED, 3), Text("a"), Of(TALVERN_HOST_ITEM_MARK, 1),
        Of(TALVERN_HOST_ITEM_CAPITAL_PITCH, 1), Of(TALVERN_HOST_ITEM_LANGUAGE, 0, "German"), Text("B")};
    const std::vector<SpeechPiece> pieces = PlanSequence(items, kStart, Rules());
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].start, kStart);
    // Only the speed differs, because `S3` was a step of the first piece. The second piece does
    // not repeat it, so whoever sends a piece must have its `start` in force first.
    VoiceSettings second = kStart;
    second.speed = 3;
    EXPECT_EQ(pieces[1].start, second) << "a piece starts with what the one before left";
    EXPECT_EQ(Described({pieces[1]}), "P11LGerman'B'$");
}

}  // namespace
}  // namespace host::c_api
