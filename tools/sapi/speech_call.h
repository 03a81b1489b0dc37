// One ISpTTSEngine::Speak: the fragments planned as clauses, each given to
// the speaking engine as a sequence once the device begins the last word of
// the one before, the
// engine run, silence written to the site at the device's pace (as much
// audio as the time the device speaks, so that SAPI's clock and its events
// follow the device), the device's marks told as SAPI events at the offset
// of the audio written when they were reached, and the site asked for
// actions at least every 10 ms: abort stops the device, skip starts again at
// the sentence asked for, rate and volume reach the next clause.
#pragma once

#include <windows.h>

#include <vector>

#include "device_session.h"
#include "fragment_plan.h"
#include "tts_engine_interfaces.h"

namespace sapi {

class SpeechCall final : public host::speech::Listener {
public:
    SpeechCall(DeviceSession& session, ISpTTSEngineSite& site, const WAVEFORMATEX& format);
    SpeechCall(const SpeechCall&) = delete;
    SpeechCall& operator=(const SpeechCall&) = delete;

    // Returns once the device has spoken everything, the site asked to stop
    // or the device failed (its HRESULT).
    HRESULT Run(const SPVTEXTFRAG* fragments);

private:
    void ReadBaseValues();
    void GiveNext();
    host::speech::Sequence SequenceOf(size_t clause) const;
    // false: the skip could not go as far as asked, and Speak ends.
    bool Skip();
    HRESULT WriteSilence(host::speech::Clock::time_point now);
    HRESULT TellEvents();
    size_t ClauseOf(uint64_t sequence) const;

    void MarkReached(uint64_t sequence, uint32_t mark) override;
    void SequenceDone(uint64_t sequence) override;
    void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) override;
    void DeviceLost(const std::string& why) override;

    DeviceSession& session_;
    ISpTTSEngineSite& site_;
    WAVEFORMATEX format_;
    Plan plan_;
    long baseRate_ = 0;
    USHORT baseVolume_ = 100;
    uint64_t generation_ = 0;     // each skip starts a new one: sequence ids stay unique
    size_t nextClause_ = 0;       // the next to give
    bool giveNext_ = false;       // the device is on the last word given
    size_t spokenClause_ = 0;     // where the device is, for a skip
    std::vector<SPEVENT> events_; // reached, not told yet
    HRESULT failure_ = S_OK;
    host::speech::Clock::time_point start_;
    ULONGLONG written_ = 0;       // bytes of audio
};

}  // namespace sapi
