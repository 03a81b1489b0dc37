#include "speech_call.h"

#include <mmsystem.h>

#include <algorithm>
#include <thread>

#include "log.h"
#include "sapi_voice/language_ids.h"
#include "voice_mapping.h"

namespace sapi {

namespace {

using host::speech::Clock;
using host::speech::Item;

// SAPI's contract asks for GetActions at least every 10 ms; a sleep may
// wake late on a loaded machine, so the loop aims short of it.
constexpr auto kActionsEvery = std::chrono::milliseconds(8);
constexpr auto kLeastSleep = std::chrono::milliseconds(1);
// A sequence's id: the generation, then the clause counted from 1 (the
// engine takes 0 for none).
constexpr size_t kClauseBits = 32;
// The mark before a clause's last word: reached, the next clause is given.
// Events' marks are their indices, far below it.
constexpr uint32_t kFeedMark = UINT32_MAX;

Action ActionOf(SPVACTIONS action) {
    switch (action) {
        case SPVA_Speak: return Action::Speak;
        case SPVA_Silence: return Action::Silence;
        case SPVA_Pronounce: return Action::Pronounce;
        case SPVA_Bookmark: return Action::Bookmark;
        case SPVA_SpellOut: return Action::SpellOut;
        default: return Action::Ignored;
    }
}

std::vector<Fragment> FragmentsOf(const SPVTEXTFRAG* list) {
    std::vector<Fragment> fragments;
    for (const SPVTEXTFRAG* fragment = list; fragment != nullptr; fragment = fragment->pNext) {
        const SPVSTATE& state = fragment->State;
        Fragment planned;
        planned.action = ActionOf(state.eAction);
        if (fragment->pTextStart != nullptr) {
            planned.text = std::u16string_view(reinterpret_cast<const char16_t*>(fragment->pTextStart),
                                               fragment->ulTextLen);
        }
        planned.sourceOffset = fragment->ulTextSrcOffset;
        planned.state = {state.LangID, state.RateAdj, state.Volume, state.PitchAdj.MiddleAdj};
        planned.silenceMs = state.SilenceMSecs;
        fragments.push_back(planned);
    }
    return fragments;
}

bool Wants(ULONGLONG interest, SPEVENTENUM event) { return (interest >> event) & 1; }

// Sleep's steps are the system timer's, 15.6 ms unless asked otherwise;
// for as long as a Speak runs they are 1 ms, so that the site is asked for
// its actions on time.
class FineTimer {
public:
    FineTimer() : fine_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
    ~FineTimer() {
        if (fine_) timeEndPeriod(1);
    }
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;

private:
    bool fine_;
};

}  // namespace

SpeechCall::SpeechCall(DeviceSession& session, ISpTTSEngineSite& site, const WAVEFORMATEX& format)
    : session_(session), site_(site), format_(format) {}

HRESULT SpeechCall::Run(const SPVTEXTFRAG* fragments) {
    ULONGLONG interest = 0;
    if (FAILED(site_.GetEventInterest(&interest))) interest = 0;
    plan_ = PlanFragments(FragmentsOf(fragments),
                          {Wants(interest, SPEI_TTS_BOOKMARK), Wants(interest, SPEI_WORD_BOUNDARY),
                           Wants(interest, SPEI_SENTENCE_BOUNDARY)});
    host::speech::Engine& engine = session_.engine();
    ReadBaseValues();
    const FineTimer timer;
    start_ = Clock::now();
    GiveNext();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (const HRESULT wrote = WriteSilence(now); FAILED(wrote)) {
            engine.Stop();
            return wrote;
        }
        const DWORD actions = site_.GetActions();
        if (actions & SPVES_ABORT) {
            engine.Stop();
            return TellEvents();
        }
        if ((actions & SPVES_SKIP) && !Skip()) return TellEvents();
        if (actions & (SPVES_RATE | SPVES_VOLUME)) ReadBaseValues();
        const std::optional<Clock::time_point> wake = engine.Run(now);
        // A clause with nothing for the device never begins: the next goes
        // once the engine is idle.
        if (giveNext_ || engine.Idle()) GiveNext();
        if (const HRESULT told = TellEvents(); FAILED(told)) {
            engine.Stop();
            return told;
        }
        if (FAILED(failure_)) {
            engine.Stop();
            return failure_;
        }
        if (nextClause_ >= plan_.clauses.size() && engine.Idle()) break;
        // Whole milliseconds, rounded up: the system's sleep takes no less
        // (a shorter one returns at once). A wake that is due already still
        // sleeps one: the engine may ask again at once while it waits on the
        // device.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake.value_or(now + kActionsEvery) - now);
        std::this_thread::sleep_for(std::clamp<std::chrono::milliseconds>(wait, kLeastSleep, kActionsEvery));
    }
    return WriteSilence(Clock::now());
}

// SAPI's base rate and volume (the application's) become the session's
// speed and volume: they reach every clause not begun yet.
void SpeechCall::ReadBaseValues() {
    long rate = 0;
    if (SUCCEEDED(site_.GetRate(&rate))) baseRate_ = rate;
    USHORT volume = kMaxVolume;
    if (SUCCEEDED(site_.GetVolume(&volume))) baseVolume_ = volume;
    host::speech::Engine& engine = session_.engine();
    const host::DeviceProfile& profile = engine.Profile();
    host::speech::VoiceSettings settings = session_.opening();
    settings.speed = DeviceSpeed(CombinedRate(baseRate_, 0), settings.speed, profile.speed);
    settings.volume = DeviceVolume(CombinedVolume(baseVolume_, kMaxVolume), profile.volume);
    engine.SetSettings(settings);
}

// The next clause: at the start, once the device has begun the last word of
// the one before, or when the engine has nothing left.
void SpeechCall::GiveNext() {
    giveNext_ = false;
    if (nextClause_ >= plan_.clauses.size()) return;
    session_.engine().Give(SequenceOf(nextClause_));
    ++nextClause_;
}

host::speech::Sequence SpeechCall::SequenceOf(size_t clause) const {
    const host::DeviceProfile& profile = session_.engine().Profile();
    const host::speech::VoiceSettings& opening = session_.opening();
    host::speech::Sequence sequence{(generation_ << kClauseBits) | (clause + 1), {}};
    std::vector<Item>& items = sequence.items;
    const std::vector<Piece>& pieces = plan_.clauses[clause].pieces;
    const auto spoken = [](const Piece& piece) {
        return piece.kind == Piece::Kind::Text || piece.kind == Piece::Kind::Spelled;
    };
    const auto last = std::find_if(pieces.rbegin(), pieces.rend(), spoken);
    const Piece* feedPiece = last != pieces.rend() ? &*last : nullptr;
    if (feedPiece == nullptr) items.push_back(Item::Mark(kFeedMark));
    FragmentState current;
    for (const Piece& piece : pieces) {
        if (!(piece.state == current)) {
            current = piece.state;
            items.push_back(Item::Language(
                host::sapi_voice::DeviceLanguageForId(current.languageId, profile.languages).value_or("")));
            items.push_back(Item::Speed(static_cast<uint32_t>(
                DeviceSpeed(CombinedRate(baseRate_, current.rate), opening.speed, profile.speed))));
            items.push_back(Item::Volume(
                static_cast<uint32_t>(DeviceVolume(CombinedVolume(baseVolume_, current.volume), profile.volume))));
            items.push_back(
                Item::Pitch(static_cast<uint32_t>(DevicePitch(current.pitch, opening.pitch, profile.pitch))));
        }
        // The next clause goes to the device as this one's last word begins:
        // early enough to follow on without a gap, late enough that a rate or
        // volume change still reaches it.
        std::string text = piece.text;
        std::string lastWord;
        if (&piece == feedPiece) {
            const size_t cut = text.find_last_of(' ', text.size() >= 2 ? text.size() - 2 : 0);
            const size_t start = cut == std::string::npos ? 0 : cut + 1;
            lastWord = text.substr(start);
            text.resize(start);
        }
        const auto speak = [&](const std::string& words) {
            if (words.empty()) return;
            if (piece.kind == Piece::Kind::Spelled) items.push_back(Item::CharacterMode(true));
            items.push_back(Item::Text(words));
            if (piece.kind == Piece::Kind::Spelled) items.push_back(Item::CharacterMode(false));
        };
        switch (piece.kind) {
            case Piece::Kind::Text:
            case Piece::Kind::Spelled:
                speak(text);
                if (&piece == feedPiece) {
                    items.push_back(Item::Mark(kFeedMark));
                    speak(lastWord);
                }
                break;
            case Piece::Kind::Silence:
                if (piece.silenceMs > 0) items.push_back(Item::Break(piece.silenceMs));
                break;
            case Piece::Kind::Mark:
                items.push_back(Item::Mark(static_cast<uint32_t>(piece.event)));
                break;
        }
    }
    return sequence;
}

bool SpeechCall::Skip() {
    SPVSKIPTYPE type = SPVST_SENTENCE;
    long count = 0;
    if (FAILED(site_.GetSkipInfo(&type, &count)) || type != SPVST_SENTENCE) {
        site_.CompleteSkip(0);
        return true;
    }
    const long current = static_cast<long>(
        spokenClause_ < plan_.clauses.size() ? plan_.clauses[spokenClause_].sentence : plan_.sentences);
    const long target = std::clamp(current + count, 0L, static_cast<long>(plan_.sentences));
    session_.engine().Stop();
    ++generation_;
    nextClause_ = FirstClauseOf(plan_, static_cast<size_t>(target));
    spokenClause_ = nextClause_;
    GiveNext();
    site_.CompleteSkip(target - current);
    return target - current == count;
}

HRESULT SpeechCall::WriteSilence(Clock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    const ULONGLONG block = std::max<ULONGLONG>(format_.nBlockAlign, 1);
    const ULONGLONG due = static_cast<ULONGLONG>(elapsed) * format_.nAvgBytesPerSec / 1000 / block * block;
    // 8-bit samples are unsigned: their silence is the middle value.
    const BYTE silence = format_.wBitsPerSample == 8 ? 0x80 : 0x00;
    static constexpr ULONG kChunk = 4096;
    BYTE chunk[kChunk];
    std::fill(std::begin(chunk), std::end(chunk), silence);
    while (written_ < due) {
        const ULONG size = static_cast<ULONG>(std::min<ULONGLONG>(due - written_, kChunk / block * block));
        ULONG taken = 0;
        if (const HRESULT wrote = site_.Write(chunk, size, &taken); FAILED(wrote)) return wrote;
        written_ += size;
    }
    return S_OK;
}

HRESULT SpeechCall::TellEvents() {
    if (events_.empty()) return S_OK;
    const HRESULT told = site_.AddEvents(events_.data(), static_cast<ULONG>(events_.size()));
    events_.clear();
    return told;
}

size_t SpeechCall::ClauseOf(uint64_t sequence) const {
    return static_cast<size_t>(sequence & ((uint64_t{1} << kClauseBits) - 1)) - 1;
}

void SpeechCall::MarkReached(uint64_t sequence, uint32_t mark) {
    spokenClause_ = ClauseOf(sequence);
    if (mark == kFeedMark) {
        if (spokenClause_ + 1 == nextClause_) giveNext_ = true;
        return;
    }
    if (mark >= plan_.events.size()) return;
    const PlannedEvent& planned = plan_.events[mark];
    SPEVENT event{};
    event.ullAudioStreamOffset = written_;
    switch (planned.kind) {
        case EventKind::Bookmark:
            event.eEventId = SPEI_TTS_BOOKMARK;
            event.elParamType = SPET_LPARAM_IS_STRING;
            event.wParam = static_cast<WPARAM>(planned.number);
            event.lParam = reinterpret_cast<LPARAM>(planned.bookmark.c_str());
            break;
        case EventKind::Word:
        case EventKind::Sentence:
            event.eEventId = planned.kind == EventKind::Word ? SPEI_WORD_BOUNDARY : SPEI_SENTENCE_BOUNDARY;
            event.elParamType = SPET_LPARAM_IS_UNDEFINED;
            event.wParam = planned.length;
            event.lParam = static_cast<LPARAM>(planned.offset);
            break;
    }
    events_.push_back(event);
}

void SpeechCall::SequenceDone(uint64_t sequence) { spokenClause_ = ClauseOf(sequence) + 1; }

void SpeechCall::SequenceDropped(uint64_t, const std::vector<uint32_t>&, const std::string& why) {
    Log("speech dropped: " + why);
    failure_ = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
}

void SpeechCall::DeviceLost(const std::string&) { failure_ = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED); }

}  // namespace sapi
