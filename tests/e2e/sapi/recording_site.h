// SAPI's part in a Speak, played by the test: the site an engine writes its
// audio and events to. It records every write and event (with the time it
// came) and answers GetActions as the test's script says.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tts_engine_interfaces.h"

namespace sapi_test {

struct RecordedEvent {
    SPEVENTENUM id;
    ULONGLONG offset;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring bookmark;  // a bookmark's name, copied
};

class RecordingSite final : public sapi::ISpTTSEngineSite {
public:
    using Clock = std::chrono::steady_clock;
    // Called at each GetActions with the site as it stands: the actions to
    // answer. Rate, volume and skip come from the fields below.
    std::function<DWORD(RecordingSite&)> script;
    ULONGLONG interest = 0;
    long rate = 0;
    USHORT volume = 100;
    long skip = 0;

    std::vector<RecordedEvent> events;
    std::vector<Clock::time_point> eventTimes;
    ULONGLONG written = 0;
    std::vector<long> completedSkips;
    std::vector<Clock::time_point> actionTimes;

    // Bookmark, word and sentence events.
    static ULONGLONG AllEvents();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE AddEvents(const SPEVENT* array, ULONG count) override;
    HRESULT STDMETHODCALLTYPE GetEventInterest(ULONGLONG* interestOut) override;
    DWORD STDMETHODCALLTYPE GetActions() override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* taken) override;
    HRESULT STDMETHODCALLTYPE GetRate(long* rateOut) override;
    HRESULT STDMETHODCALLTYPE GetVolume(USHORT* volumeOut) override;
    HRESULT STDMETHODCALLTYPE GetSkipInfo(sapi::SPVSKIPTYPE* type, long* count) override;
    HRESULT STDMETHODCALLTYPE CompleteSkip(long skipped) override;

    // Events of one kind, in order.
    std::vector<RecordedEvent> Of(SPEVENTENUM id) const;
};

}  // namespace sapi_test
