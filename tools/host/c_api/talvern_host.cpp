// The C interface's functions: each checks its arguments, calls the session
// or the core, and turns every failure into a status and a message.
#include "talvern_host.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "port/device_probe.h"
#include "c_api/driver_claim.h"
#include "c_api/host_session.h"
#include "c_api/last_error.h"
#include "port/serial_devices.h"

using host::c_api::Fail;
using host::c_api::Guarded;
using host::c_api::Session;
using host::c_api::Succeed;

namespace {

Session* SessionOf(talvern_host_session* session) { return reinterpret_cast<Session*>(session); }

int32_t NoSession() { return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no session given"); }

// `text` with its terminating zero into the host's buffer.
int32_t WriteText(const std::string& text, char* buffer, size_t size, size_t* needed) {
    if (needed != nullptr) *needed = text.size() + 1;
    if (buffer == nullptr && size != 0) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no buffer given for its size");
    if (size < text.size() + 1) {
        if (size != 0) buffer[0] = '\0';
        return Fail(TALVERN_HOST_ERROR_BUFFER_TOO_SMALL, "the text takes " + std::to_string(text.size() + 1) +
                                                             " bytes, the buffer has " + std::to_string(size));
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return Succeed();
}

int32_t WriteList(const std::vector<std::string>& names, char* buffer, size_t size, size_t* needed) {
    std::string text;
    for (const std::string& name : names) text += name + '\n';
    return WriteText(text, buffer, size, needed);
}

// Runs `call` on the session, which must be given.
template <typename Call>
int32_t OnSession(talvern_host_session* session, Call&& call) {
    return Guarded([&] { return session == nullptr ? NoSession() : call(*SessionOf(session)); });
}

int32_t ProbeStatus(const host::DeviceReport& report) {
    switch (report.result) {
        case host::ProbeResult::Synthesizer: return TALVERN_HOST_OK;
        case host::ProbeResult::Silent:
            return Fail(TALVERN_HOST_ERROR_NO_SYNTHESIZER,
                        "nothing answered as the synthesizer on " + report.device + " at any of the usual speeds");
        default: return Fail(TALVERN_HOST_ERROR_PORT, report.message);
    }
}

}  // namespace

extern "C" {

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_interface_version(void) {
    return TALVERN_HOST_INTERFACE_VERSION;
}

TALVERN_HOST_API const char* TALVERN_HOST_CALL talvern_host_last_error(void) { return host::c_api::LastError(); }

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_open(const char* library_path, const char* port_description,
                                                             talvern_host_event_callback callback, void* user,
                                                             talvern_host_session** session) {
    return Guarded([&] {
        if (session == nullptr) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "nowhere to put the session");
        *session = nullptr;
        if (library_path == nullptr || port_description == nullptr) {
            return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no library path or no port description given");
        }
        std::unique_ptr<Session> opened;
        const int32_t status = Session::Open(library_path, port_description, callback, user, opened);
        *session = reinterpret_cast<talvern_host_session*>(opened.release());
        return status;
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_close(talvern_host_session* session) {
    return Guarded([&] {
        if (session == nullptr) return Succeed();
        // Its thread may be in a callback that waits for this one.
        if (Session::InCallback()) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "a session cannot be closed from a callback");
        delete SessionOf(session);
        return Succeed();
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_voices(talvern_host_session* session, char* buffer,
                                                               size_t size, size_t* needed) {
    return OnSession(session, [&](Session& open) { return WriteList(open.Voices(), buffer, size, needed); });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_languages(talvern_host_session* session, char* buffer,
                                                                  size_t size, size_t* needed) {
    return OnSession(session, [&](Session& open) { return WriteList(open.Languages(), buffer, size, needed); });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_serial_ports(char* buffer, size_t size, size_t* needed) {
    return Guarded([&] {
        std::vector<std::string> names;
        for (const host::SerialDevice& device : host::ListSerialDevices()) names.push_back(device.name);
        return WriteList(names, buffer, size, needed);
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_probe_port(const char* library_path, const char* device,
                                                                   char* port_description, size_t size) {
    return Guarded([&] {
        if (library_path == nullptr || device == nullptr || (port_description == nullptr && size != 0)) {
            return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no library path, device or buffer given");
        }
        host::DriverLibrary driver;
        if (const host::Result<void> loaded = driver.Load(library_path); !loaded) {
            return Fail(TALVERN_HOST_ERROR_LIBRARY, "cannot use the driver library: " + loaded.problem().message);
        }
        const host::c_api::DriverClaim claim(driver);
        if (!claim.held()) {
            return Fail(TALVERN_HOST_ERROR_BUSY,
                        std::string(library_path) + " has a session or a probe open in this program already");
        }
        const host::DeviceReport report = host::ProbeDevice(driver, device, host::UsualLineSettings());
        const int32_t status = ProbeStatus(report);
        if (status != TALVERN_HOST_OK) return status;
        return WriteText(report.port, port_description, size, nullptr);
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_get_settings(talvern_host_session* session,
                                                                     talvern_host_settings* settings) {
    return OnSession(session, [&](Session& open) {
        if (settings == nullptr) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "nowhere to put the settings");
        *settings = open.Settings();
        return Succeed();
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_voice(talvern_host_session* session, const char* name) {
    return OnSession(session, [&](Session& open) {
        return name == nullptr ? Fail(TALVERN_HOST_ERROR_ARGUMENT, "no voice given") : open.SetVoice(name);
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_language(talvern_host_session* session,
                                                                     const char* language) {
    return OnSession(session, [&](Session& open) {
        if (language == nullptr) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no language given");
        return open.SetLanguage(language);
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_speed(talvern_host_session* session, int32_t speed) {
    return OnSession(session, [&](Session& open) { return open.SetSpeed(speed); });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_pitch(talvern_host_session* session, int32_t pitch) {
    return OnSession(session, [&](Session& open) { return open.SetPitch(pitch); });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_volume(talvern_host_session* session, int32_t volume) {
    return OnSession(session, [&](Session& open) { return open.SetVolume(volume); });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_speak(talvern_host_session* session,
                                                              const talvern_host_item* items, size_t count) {
    return OnSession(session, [&](Session& open) {
        if (items == nullptr && count != 0) return Fail(TALVERN_HOST_ERROR_ARGUMENT, "no items given");
        return open.Speak(items, count);
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_stop(talvern_host_session* session) {
    return OnSession(session, [&](Session& open) {
        open.Stop();
        return Succeed();
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_pause(talvern_host_session* session) {
    return OnSession(session, [&](Session& open) {
        open.Pause();
        return Succeed();
    });
}

TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_resume(talvern_host_session* session) {
    return OnSession(session, [&](Session& open) {
        open.Resume();
        return Succeed();
    });
}

}  // extern "C"
