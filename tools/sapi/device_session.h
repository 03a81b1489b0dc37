// The synthesizer as one engine object holds it: the driver beside this DLL,
// the port the user set (or the one found by looking once), and the
// speaking engine on it. The port stays open from the first Speak until the
// object goes, so that each Speak starts at once. One object in a process
// holds the driver at a time: another gets SPERR_DEVICE_BUSY, as does one
// whose port another program holds.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "c_api/driver_claim.h"
#include "driver/driver_synthesizer.h"
#include "speech/engine.h"

namespace sapi {

class DeviceSession final : private host::speech::Listener {
public:
    DeviceSession() = default;
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // The port to use, as the token's owner gives it: the stored one, or
    // nothing to look for the synthesizer.
    void SetPort(std::optional<std::string> port) { port_ = std::move(port); }

    // Opens what is not open yet: S_OK, or why not (logged).
    HRESULT Ready();
    host::speech::Engine& engine() { return *engine_; }
    // The settings the session opened with, before SAPI's rate and volume.
    const host::speech::VoiceSettings& opening() const { return opening_; }

    // Where the engine's events go during one Speak; null between.
    void SetListener(host::speech::Listener* listener) { listener_ = listener; }

private:
    HRESULT FindPort();

    void MarkReached(uint64_t sequence, uint32_t mark) override;
    void SequenceDone(uint64_t sequence) override;
    void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) override;
    void DeviceLost(const std::string& why) override;

    std::optional<std::string> port_;
    bool looked_ = false;  // for the synthesizer, once
    host::DriverSynthesizer synthesizer_;
    std::unique_ptr<host::c_api::DriverClaim> claim_;
    std::unique_ptr<host::speech::Engine> engine_;
    host::speech::VoiceSettings opening_;
    host::speech::Listener* listener_ = nullptr;
};

}  // namespace sapi
