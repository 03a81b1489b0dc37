/*
 * Turns SAPI text fragments into clauses of pieces to be spoken, and a list of events tied to
 * places among them. A single Planner takes the fragments in order and carries the open clause and
 * sentence from one to the next, so a sentence may span several fragments. Mark pieces hold an
 * index into the event list, which therefore only grows. Finish must come last, since it closes
 * what is still open and moves the plan out.
 */
#include "fragment_plan.h"

#include <algorithm>

#include "sapi_voice/utf16_text.h"

namespace sapi {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0xA0 || c == 0x3000; }

// What closes a word after its last letter and hides a sentence's end:
// quotes and brackets.
bool IsCloser(char16_t c) {
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == 0x00BB || c == 0x2019 || c == 0x201D;
}

enum class WordEnd { None, Clause, Sentence };

// Closers are stripped from the back first: for stop!") the bracket and the quote go, and the "!"
// ends a sentence. A word made only of closers ends nothing.
WordEnd EndOf(std::u16string_view word) {
    while (!word.empty() && IsCloser(word.back())) word.remove_suffix(1);
    if (word.empty()) return WordEnd::None;
    switch (word.back()) {
        case u'.': case u'!': case u'?': case 0x2026: return WordEnd::Sentence;
        case u',': case u';': case u':': return WordEnd::Clause;
        default: return WordEnd::None;
    }
}

// The number a bookmark's name begins with, as SAPI reads it.
long LeadingNumber(std::u16string_view name) {
    size_t i = 0;
    while (i < name.size() && IsSpace(name[i])) ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == u'-' || name[i] == u'+')) negative = name[i++] == u'-';
    long number = 0;
    // The limit stops the loop after nine significant digits, so the value fits a 32-bit long:
    // "1234567890" gives 123456789. "-12ab" gives -12, and a name without leading digits gives 0.
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9' && number < 100000000; ++i) {
        number = number * 10 + (name[i] - u'0');
    }
    return negative ? -number : number;
}

class Planner {
public:
    explicit Planner(const EventInterest& interest) : interest_(interest) {}

    void Add(const Fragment& fragment) {
        switch (fragment.action) {
            case Action::Speak:
            case Action::Pronounce:
                AddWords(fragment, Piece::Kind::Text);
                break;
            case Action::SpellOut:
                AddWords(fragment, Piece::Kind::Spelled);
                break;
            case Action::Silence: {
                Piece silence{Piece::Kind::Silence, {}, fragment.silenceMs, 0, fragment.state};
                // A silence joins the open clause without ending it, and does not begin a
                // sentence.
                clause_.pieces.push_back(std::move(silence));
                break;
            }
            case Action::Bookmark:
                if (interest_.bookmarks) {
                    PlannedEvent event{EventKind::Bookmark, fragment.sourceOffset, 0, std::u16string(fragment.text),
                                       LeadingNumber(fragment.text)};
                    AddMark(std::move(event), fragment.state);
                }
                break;
            case Action::Ignored:
                break;
        }
    }

    Plan Finish() {
        // EndSentence returns at once when no sentence is open, so EndClause is still needed for
        // trailing silences or bookmarks.
        EndSentence();
        EndClause();
        return std::move(plan_);
    }

private:
    void AddWords(const Fragment& fragment, Piece::Kind kind) {
        const std::u16string_view text = fragment.text;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && IsSpace(text[i])) ++i;
            const size_t start = i;
            while (i < text.size() && !IsSpace(text[i])) ++i;
            // Offsets count UTF-16 units from the fragment's place in the source: with
            // sourceOffset 10, "there" in "Hi there" is at 13.
            if (i > start) AddWord(text.substr(start, i - start), fragment.sourceOffset + static_cast<uint32_t>(start),
                                   fragment.state, kind);
        }
    }

    void AddWord(std::u16string_view word, uint32_t offset, const FragmentState& state, Piece::Kind kind) {
        const uint32_t length = static_cast<uint32_t>(word.size());
        if (!inSentence_) {
            inSentence_ = true;
            sentenceStart_ = offset;
            if (interest_.sentences) {
                // The index is noted before AddMark appends the event. Its length is 0 for now,
                // because the end is known only in EndSentence.
                sentenceEvent_ = plan_.events.size();
                AddMark({EventKind::Sentence, offset, 0, {}, 0}, state);
            }
        }
        sentenceEnd_ = offset + length;
        // Comes after the sentence mark and before the text, so both marks precede the word they
        // announce.
        if (interest_.words) AddMark({EventKind::Word, offset, length, {}, 0}, state);
        std::string text = host::sapi_voice::Utf8FromUtf16(word) + " ";
        // Only neighbouring words of the same kind and state share a piece. A mark in between
        // breaks the run, so with word events wanted each word gets its own piece.
        if (!clause_.pieces.empty() && clause_.pieces.back().kind == kind && clause_.pieces.back().state == state) {
            clause_.pieces.back().text += text;
        } else {
            clause_.pieces.push_back({kind, std::move(text), 0, 0, state});
        }
        // A spelled word's punctuation is spelled, not a pause.
        const WordEnd end = kind == Piece::Kind::Text ? EndOf(word) : WordEnd::None;
        // The sentence must end first: its own call to EndClause files the clause, and the second
        // call then finds nothing to do.
        if (end == WordEnd::Sentence) EndSentence();
        if (end != WordEnd::None) EndClause();
    }

    void AddMark(PlannedEvent event, const FragmentState& state) {
        // The event's index is the list's size before the push below; swapping the two lines would
        // make it one too high.
        clause_.pieces.push_back({Piece::Kind::Mark, {}, 0, plan_.events.size(), state});
        plan_.events.push_back(std::move(event));
    }

    void EndSentence() {
        if (!inSentence_) return;
        // SIZE_MAX stands for no sentence event and fails this test. The length runs from the
        // first word's start to the last word's end, so "Hello world." gets 12.
        if (sentenceEvent_ < plan_.events.size()) plan_.events[sentenceEvent_].length = sentenceEnd_ - sentenceStart_;
        sentenceEvent_ = SIZE_MAX;
        inSentence_ = false;
        // The clause must be filed before the count goes up, or it would carry the next sentence's
        // number.
        EndClause();
        ++plan_.sentences;
    }

    void EndClause() {
        if (clause_.pieces.empty()) return;
        clause_.sentence = plan_.sentences;
        // "One, two." makes two clauses of sentence 0, and only the first starts it. Silences or
        // bookmarks after the last sentence form a clause whose number equals plan_.sentences.
        clause_.startsSentence = plan_.clauses.empty() || plan_.clauses.back().sentence != clause_.sentence;
        plan_.clauses.push_back(std::move(clause_));
        // The move leaves the old clause in no dependable state, so a fresh one replaces it.
        clause_ = Clause();
    }

    EventInterest interest_;
    Plan plan_;
    Clause clause_;
    bool inSentence_ = false;
    uint32_t sentenceStart_ = 0;
    uint32_t sentenceEnd_ = 0;
    size_t sentenceEvent_ = SIZE_MAX;
};

}  // namespace

Plan PlanFragments(const std::vector<Fragment>& fragments, const EventInterest& interest) {
    Planner planner(interest);
    for (const Fragment& fragment : fragments) planner.Add(fragment);
    return planner.Finish();
}

size_t FirstClauseOf(const Plan& plan, size_t sentence) {
    // Relies on sentence numbers never falling along the list. When no clause qualifies, the
    // result is the number of clauses, which callers must not use as an index.
    const auto found = std::find_if(plan.clauses.begin(), plan.clauses.end(),
                                    [&](const Clause& clause) { return clause.sentence >= sentence; });
    return static_cast<size_t>(found - plan.clauses.begin());
}

}  // namespace sapi
