/*
 * Plays SAPI's side of a Speak by storing what the engine hands over and answering its questions
 * from the site's public fields. The test's script runs inside GetActions and may change rate,
 * volume or skip there, so the getters the engine calls afterwards give the new values. Nothing is
 * locked: a test may read the records once Speak has returned, or from the script itself.
 */
#include "recording_site.h"

namespace sapi_test {

ULONGLONG RecordingSite::AllEvents() {
    return (1ull << SPEI_TTS_BOOKMARK) | (1ull << SPEI_WORD_BOUNDARY) | (1ull << SPEI_SENTENCE_BOUNDARY);
}

HRESULT STDMETHODCALLTYPE RecordingSite::QueryInterface(REFIID iid, void** object) {
    // No AddRef on success: the counts are constants, and the test's own variable decides how long
    // the site lives.
    if (iid == IID_IUnknown || iid == __uuidof(ISpEventSink) || iid == sapi::IID_ISpTTSEngineSite) {
        *object = this;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE RecordingSite::AddEvents(const SPEVENT* array, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
        const SPEVENT& event = array[i];
        RecordedEvent recorded{event.eEventId, event.ullAudioStreamOffset, event.wParam, event.lParam, {}};
        if (event.elParamType == SPET_LPARAM_IS_STRING && event.lParam != 0) {
            recorded.bookmark = reinterpret_cast<const wchar_t*>(event.lParam);
            recorded.lParam = 0;  // the engine's pointer means nothing after the call
        }
        // Pushed together, so that events[i] came at eventTimes[i].
        events.push_back(recorded);
        eventTimes.push_back(Clock::now());
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSite::GetEventInterest(ULONGLONG* interestOut) {
    *interestOut = interest;
    return S_OK;
}

DWORD STDMETHODCALLTYPE RecordingSite::GetActions() {
    actionTimes.push_back(Clock::now());
    return script ? script(*this) : sapi::SPVES_CONTINUE;
}

HRESULT STDMETHODCALLTYPE RecordingSite::Write(const void*, ULONG size, ULONG* taken) {
    // The audio itself is dropped. Only its byte count is kept, as the limit that event offsets
    // are checked against.
    written += size;
    if (taken != nullptr) *taken = size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSite::GetRate(long* rateOut) {
    *rateOut = rate;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSite::GetVolume(USHORT* volumeOut) {
    *volumeOut = volume;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSite::GetSkipInfo(sapi::SPVSKIPTYPE* type, long* count) {
    *type = sapi::SPVST_SENTENCE;
    *count = skip;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSite::CompleteSkip(long skipped) {
    completedSkips.push_back(skipped);
    return S_OK;
}

std::vector<RecordedEvent> RecordingSite::Of(SPEVENTENUM id) const {
    std::vector<RecordedEvent> found;
    for (const RecordedEvent& event : events) {
        if (event.id == id) found.push_back(event);
    }
    return found;
}

}  // namespace sapi_test
