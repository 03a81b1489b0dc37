/*
 * Brings up the driver, the claim on it, the speaking engine and the port in that order, each step
 * needing the one before. Ready keeps what has already succeeded, so a later call resumes at the
 * step that failed. The engine reports its events to this object, which hands them to whichever
 * listener is set at that moment.
 */
#include "device_session.h"

#include "log.h"
#include "module_state.h"
#include "port/device_probe.h"
#include "port/port_name.h"
#include "port/port_problem.h"
#include "port/serial_devices.h"
#include "sapi_voice/voice_registry.h"
#include "sapi_voice/wide_string.h"
#include "tts_engine_interfaces.h"

namespace sapi {

namespace {

// What Speak returns when the port cannot be opened, by the cause.
HRESULT PortFailure(const std::string& port) {
    // Asks for the cause only after the open has failed; any fault without a case of its own
    // becomes the general open error.
    switch (host::DiagnosePort(host::ResolvePortName(port)).fault) {
        case host::PortFault::Busy: return SPERR_DEVICE_BUSY;
        case host::PortFault::Missing: return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        case host::PortFault::NotPermitted: return E_ACCESSDENIED;
        default: return HRESULT_FROM_WIN32(ERROR_OPEN_FAILED);
    }
}

}  // namespace

DeviceSession::~DeviceSession() {
    engine_.reset();  // silences the device and closes the port before the claim ends
    claim_.reset();
}

HRESULT DeviceSession::Ready() {
    if (engine_ != nullptr && engine_->IsOpen()) return S_OK;
    if (engine_ == nullptr) {
        const std::string driver = host::sapi_voice::Narrow(ModuleFolder() + L"talvern.dll");
        // The library may still be loaded from an earlier call that failed at the claim, and then
        // it is not loaded again.
        if (!synthesizer_.library().loaded()) {
            const host::Result<void> loaded = synthesizer_.Load(driver);
            if (!loaded) {
                Log("cannot use the driver " + driver + ": " + loaded.problem().message);
                return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
            }
        }
        // Held in a local until it is known to be good: a refused claim is destroyed on return,
        // claim_ stays null, and the next call tries afresh.
        auto claim = std::make_unique<host::c_api::DriverClaim>(synthesizer_.library());
        if (!claim->held()) {
            Log("the synthesizer is held by another voice in this program");
            return SPERR_DEVICE_BUSY;
        }
        claim_ = std::move(claim);
        // The Listener base is private, so the conversion has to happen here, inside the class;
        // make_unique could not do it from a plain *this.
        host::speech::Listener& listener = *this;
        engine_ = std::make_unique<host::speech::Engine>(synthesizer_, listener);
    }
    if (!port_) {
        if (const HRESULT found = FindPort(); FAILED(found)) return found;
    }
    // If this fails, the engine and the port name are kept, so the next call goes straight to
    // opening again.
    const host::speech::OpenResult opened = engine_->Open(*port_);
    if (!opened) {
        Log("cannot speak on " + *port_ + ": " + opened.problem().message);
        return opened.problem().fault == host::speech::OpenFault::Port ? PortFailure(*port_)
                                                                         : HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    }
    if (!opened->empty()) Log(*opened);
    // Taken after each successful open, so reopening replaces the earlier values.
    opening_ = engine_->Settings();
    Log("speaking on " + *port_);
    return S_OK;
}

// With no port set, each serial port at the usual line settings, once;
// what answers is kept for the next time.
HRESULT DeviceSession::FindPort() {
    // The flag is set before the search begins, so a search that finds nothing is not repeated by
    // this object. A port given through SetPort still works, because Ready then does not come
    // here.
    if (looked_) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    looked_ = true;
    Log("no port set (talvern sapi --port COM3:9600,n,8,1 sets one): looking for the synthesizer");
    for (const host::SerialDevice& device : host::ListSerialDevices()) {
        const host::DeviceReport report =
            host::ProbeDevice(synthesizer_.library(), device.name, host::UsualLineSettings());
        if (report.result != host::ProbeResult::Synthesizer) continue;
        port_ = report.port;
        // Failing to store the port is only logged; port_ is already set, so this session can go
        // on to speak.
        if (const host::Result<void> kept = host::sapi_voice::StorePort(report.port); !kept) {
            Log(kept.problem().message);
        }
        Log("found the synthesizer on " + report.port);
        return S_OK;
    }
    Log("no serial port answers as the synthesizer");
    return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
}

// With no listener set, this event and the others below are dropped; only a lost device still
// leaves a line in the log.
void DeviceSession::MarkReached(uint64_t sequence, uint32_t mark) {
    if (listener_ != nullptr) listener_->MarkReached(sequence, mark);
}

void DeviceSession::SequenceDone(uint64_t sequence) {
    if (listener_ != nullptr) listener_->SequenceDone(sequence);
}

void DeviceSession::SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) {
    if (listener_ != nullptr) listener_->SequenceDropped(sequence, marks, why);
}

void DeviceSession::DeviceLost(const std::string& why) {
    Log("the synthesizer went away: " + why);
    if (listener_ != nullptr) listener_->DeviceLost(why);
}

}  // namespace sapi
