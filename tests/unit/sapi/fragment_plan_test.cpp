// SAPI's fragments as clauses for the speaking engine, with a mark where
// each event the application asked for falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fragment_plan.h"

namespace {

using sapi::Action;
using sapi::EventInterest;
using sapi::EventKind;
using sapi::Fragment;
using sapi::Piece;
using sapi::Plan;

Fragment Speak(std::u16string_view text, uint32_t offset = 0, sapi::FragmentState state = {}) {
    Fragment fragment;
    fragment.text = text;
    fragment.sourceOffset = offset;
    fragment.state = state;
    return fragment;
}

Fragment Of(Action action, std::u16string_view text, uint32_t offset = 0) {
    Fragment fragment = Speak(text, offset);
    fragment.action = action;
    return fragment;
}

// "[sentence*]" for each clause (* where its sentence starts), then its
// pieces: 'text', "spell:text", "silence:MS", "mark:EVENT".
std::string Shape(const Plan& plan) {
    std::string shape;
    for (const sapi::Clause& clause : plan.clauses) {
        if (!shape.empty()) shape += " | ";
        shape += "[" + std::to_string(clause.sentence) + (clause.startsSentence ? "*]" : "]");
        for (const Piece& piece : clause.pieces) {
            switch (piece.kind) {
                case Piece::Kind::Text: shape += " '" + piece.text + "'"; break;
                case Piece::Kind::Spelled: shape += " spell:'" + piece.text + "'"; break;
                case Piece::Kind::Silence: shape += " silence:" + std::to_string(piece.silenceMs); break;
                case Piece::Kind::Mark: shape += " mark:" + std::to_string(piece.event); break;
            }
        }
    }
    return shape;
}

// "kind@offset+length" for words and sentences, "bookmark#number'name'".
std::string Events(const Plan& plan) {
    std::string events;
    for (const sapi::PlannedEvent& event : plan.events) {
        if (!events.empty()) events += ' ';
        if (event.kind == EventKind::Bookmark) {
            events += "bookmark#" + std::to_string(event.number) + "'" +
                      std::string(event.bookmark.begin(), event.bookmark.end()) + "'";
        } else {
            events += (event.kind == EventKind::Word ? "word@" : "sentence@") + std::to_string(event.offset) + "+" +
                      std::to_string(event.length);
        }
    }
    return events;
}

const EventInterest kAll{true, true, true};
const EventInterest kNone{false, false, false};

TEST(FragmentPlan, ClausesEndAtSentenceAndClausePunctuation) {
    struct Case {
        std::u16string text;
        std::string shape;
        size_t sentences;
    };
    const Case cases[] = {
        {u"Hello there. How are you?", "[0*] 'Hello there. ' | [1*] 'How are you? '", 2},
        {u"One, two; three: four.", "[0*] 'One, ' | [0] 'two; ' | [0] 'three: ' | [0] 'four. '", 1},
        {u"\"Stop!\" she said", "[0*] '\"Stop!\" ' | [1*] 'she said '", 2},
        {u"  spaced \t out\r\nwords  ", "[0*] 'spaced out words '", 1},
        {u"Wait\u2026 then 3.5 more", "[0*] 'Wait\u2026 ' | [1*] 'then 3.5 more '", 2},
        {u"", "", 0},
    };
    for (const Case& c : cases) {
        const Plan plan = sapi::PlanFragments({Speak(c.text)}, kNone);
        EXPECT_EQ(Shape(plan), c.shape);
        EXPECT_EQ(plan.sentences, c.sentences) << Shape(plan);
        EXPECT_TRUE(plan.events.empty());
    }
}

TEST(FragmentPlan, MarksStandBeforeEachWordAndSentenceAskedFor) {
    const Plan plan = sapi::PlanFragments({Speak(u"Hello there. How are you?", 100)}, kAll);
    EXPECT_EQ(Shape(plan),
              "[0*] mark:0 mark:1 'Hello ' mark:2 'there. ' | [1*] mark:3 mark:4 'How ' mark:5 'are ' mark:6 'you? '");
    EXPECT_EQ(Events(plan),
              "sentence@100+12 word@100+5 word@106+6 sentence@113+12 word@113+3 word@117+3 word@121+4");

    const Plan sentencesOnly = sapi::PlanFragments({Speak(u"Hello there. How are you?")}, {false, false, true});
    EXPECT_EQ(Shape(sentencesOnly), "[0*] mark:0 'Hello there. ' | [1*] mark:1 'How are you? '");
}

TEST(FragmentPlan, EachActionBecomesItsPiece) {
    const std::vector<Fragment> fragments = {
        Speak(u"Call", 0),
        Of(Action::Bookmark, u"42 here", 5),
        Of(Action::SpellOut, u"a.b", 20),
        Of(Action::Silence, u"", 24),
        Of(Action::Pronounce, u"now.", 30),
        Of(Action::Ignored, u"<section>", 40),
    };
    std::vector<Fragment> withSilence = fragments;
    withSilence[3].silenceMs = 250;
    const Plan plan = sapi::PlanFragments(withSilence, {true, false, false});
    // A spelled word's punctuation is spelled, not a clause's end.
    EXPECT_EQ(Shape(plan), "[0*] 'Call ' mark:0 spell:'a.b ' silence:250 'now. '");
    EXPECT_EQ(Events(plan), "bookmark#42'42 here'");
    EXPECT_EQ(plan.sentences, 1u);

    // Bookmarks nobody asked for are left out; a sentence may span fragments.
    const Plan quiet = sapi::PlanFragments({Speak(u"one"), Of(Action::Bookmark, u"-7"), Speak(u"two.")}, kAll);
    EXPECT_EQ(Events(quiet), "sentence@0+4 word@0+3 bookmark#-7'-7' word@0+4");
    EXPECT_EQ(Events(sapi::PlanFragments({Of(Action::Bookmark, u"x")}, kNone)), "");
}

TEST(FragmentPlan, TextTakesEachFragmentsStateAndBecomesUtf8) {
    sapi::FragmentState fast;
    fast.rate = 5;
    const Plan plan = sapi::PlanFragments({Speak(u"caf\u00e9 "), Speak(u"fast \U0001F600", 5, fast), Speak(u"\xd800")},
                                          kNone);
    ASSERT_EQ(plan.clauses.size(), 1u);
    const std::vector<Piece>& pieces = plan.clauses[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "caf\xc3\xa9 ");
    EXPECT_EQ(pieces[1].text, "fast \xf0\x9f\x98\x80 ");
    EXPECT_EQ(pieces[1].state.rate, 5);
    EXPECT_EQ(pieces[2].text, "\xef\xbf\xbd ");  // an unpaired surrogate
}

TEST(FragmentPlan, ASkipFindsTheClauseWhereASentenceStarts) {
    const Plan plan = sapi::PlanFragments({Speak(u"A, b. C. D, e, f.")}, kNone);
    ASSERT_EQ(plan.sentences, 3u);
    EXPECT_EQ(sapi::FirstClauseOf(plan, 0), 0u);
    EXPECT_EQ(sapi::FirstClauseOf(plan, 1), 2u);
    EXPECT_EQ(sapi::FirstClauseOf(plan, 2), 3u);
    EXPECT_EQ(sapi::FirstClauseOf(plan, 3), plan.clauses.size());
}

}  // namespace
