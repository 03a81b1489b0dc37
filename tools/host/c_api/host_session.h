// One session of the C interface: a driver library with its port open, and a
// thread of the session's own that makes every driver call, so that the
// host's calls return at once. What the host asks for is handed to that
// thread under a lock; what the device does comes back to the host's
// callback on it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver_synthesizer.h"
#include "speech/engine.h"
#include "talvern_host.h"

namespace host::c_api {

class Session final : private speech::Listener {
public:
    // Loads the library, opens the port and reads what the device offers,
    // on the session's thread; a status, with the message set on failure.
    static int32_t Open(const std::string& libraryPath, std::string port,
                        talvern_host_event_callback callback, void* user, std::unique_ptr<Session>& session);
    // Stops speech, ends the thread, closes the port and unloads the library.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True inside a callback of any session, on a session's thread: a call
    // from there waits for no other session's callback, which could be
    // waiting for this one.
    static bool InCallback();

    const std::vector<std::string>& Languages() const { return languages_; }
    std::vector<std::string> Voices() const;
    talvern_host_settings Settings() const;

    int32_t SetVoice(const std::string& name);
    int32_t SetLanguage(const std::string& language);
    int32_t SetSpeed(int32_t speed);
    int32_t SetPitch(int32_t pitch);
    int32_t SetVolume(int32_t volume);

    int32_t Speak(const talvern_host_item* items, size_t count);
    void Stop();
    void Pause();
    void Resume();

private:
    Session(talvern_host_event_callback callback, void* user) : callback_(callback), user_(user) {}

    struct Opening {
        int32_t status = TALVERN_HOST_OK;
        std::string message;
    };
    struct Sequence {
        speech::VoiceSettings settings;  // the session's when it was given
        speech::Sequence sequence;       // its id: a number counted up
    };
    // What the host has asked of the session's thread since it last looked.
    struct Requests {
        bool stop = false;
        bool paused = false;  // a state, not a request: it stays
        bool quit = false;
        std::deque<Sequence> sequences;
    };

    // The session's thread: opens, then runs until quit, then closes.
    void Run(const std::string& libraryPath);
    // How the opening went, for Open, which waits for it.
    void Tell(Opening opening);
    Opening OpenPort(speech::Engine& engine);
    void ReadDevice(const speech::Engine& engine);
    // Runs speech until the host closes the session.
    void Speaking(speech::Engine& engine);
    // Waits for a request, or until `until` when given; what is asked for.
    Requests TakeRequests(std::optional<speech::Clock::time_point> until, bool paused);

    int32_t SetNumber(int32_t value, int32_t min, int32_t max, const char* what,
                      int32_t speech::VoiceSettings::*field);
    int32_t CheckItem(const talvern_host_item& item, speech::Item& copy) const;

    void MarkReached(uint64_t sequence, uint32_t mark) override;
    void SequenceDone(uint64_t sequence) override;
    void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) override;
    void DeviceLost(const std::string& message) override;
    void DeviceBack(const std::string& port) override;
    // What an event of no sequence goes with: whatever is current.
    uint64_t CurrentSequence() const;
    // Calls the host's callback unless a stop has overtaken `sequence`.
    void Deliver(uint64_t sequence, int32_t kind, uint32_t value, const std::string& message);
    // Waits for the callback in progress, if any and unless called from a
    // callback; no later one begins once a stop or close has moved the first current sequence on.
    void AwaitCallbackInProgress(std::unique_lock<std::mutex>& lock);

    const talvern_host_event_callback callback_;
    void* const user_;

    // Read on the session's thread before Open returns; fixed afterwards.
    DriverSynthesizer synthesizer_;
    std::string port_;
    DeviceProfile profile_;
    std::vector<VoiceDefaults> voices_;
    std::vector<std::string> languages_;
    talvern_host_settings ranges_{};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Callbacks begun and ended, so that a stop or close from another thread
    // returns once the one in progress has ended, and only that one.
    uint64_t callbacksBegun_ = 0;
    uint64_t callbacksEnded_ = 0;
    std::condition_variable callbackEnded_;
    Requests requests_;
    std::optional<Opening> opening_;
    speech::VoiceSettings settings_;  // what the next Speak starts from
    uint64_t lastSequence_ = 0;
    // Sequences numbered below this were given before the last stop.
    uint64_t firstCurrent_ = 1;

    std::thread thread_;
};

}  // namespace host::c_api
