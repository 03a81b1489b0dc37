// The speaking thread: the only caller of the driver once the device is
// open. It gives each message to the speaking engine and reports begin,
// marks and end as the engine tells them. A STOP is answered by the command
// loop at once (see OutputChannel); this thread then silences the device as
// soon as the driver call it may be in returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "driver/synthesizer.h"
#include "log.h"
#include "message_items.h"
#include "output_channel.h"
#include "speech/engine.h"

namespace speechd {

struct SpeechJob {
    uint64_t id = 0;  // the OutputChannel's message number
    Message message;
    host::speech::VoiceSettings settings;
};

struct SpeakerTiming {
    // A device that answers no query for this long (and the line's time for
    // what is on it) is taken for gone, as is one that reaches no mark in
    // longer than its text takes: the message ends with 703 STOP rather
    // than leave the server waiting.
    std::chrono::milliseconds silenceLimit{3000};
};

class Speaker final : private host::speech::Listener {
public:
    Speaker(host::Synthesizer& synthesizer, OutputChannel& channel, Log& log, SpeakerTiming timing = {});
    ~Speaker() { Shutdown(); }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Before Start, on the command loop: opens the port, the synthesizer's
    // settings written. What the host should know of a port opened (a
    // language list lost on a slow line), or why it cannot be used.
    host::Result<std::string> Open(const std::string& port);
    const host::DeviceProfile& Profile() const { return engine_.Profile(); }

    void Start();
    void Enqueue(SpeechJob job);
    // The command loop has ended the message being spoken (STOP or PAUSE):
    // silence the device now.
    void Interrupt();
    // Pause message `id`, the last one enqueued, at its next point where the
    // server can resume; false when the device has passed its last.
    bool RequestPause(uint64_t id);
    // Silences the device if it is speaking, ends the thread, closes the port.
    void Shutdown();

private:
    void Run();
    // The jobs and stops that came, to the engine.
    void Take(std::deque<SpeechJob> jobs, bool interrupted);
    // Ends message `id` with `event`, after its 701 BEGIN.
    void End(uint64_t id, const char* event);

    void SequenceBegun(uint64_t id) override;
    void MarkReached(uint64_t id, uint32_t mark) override;
    void SequenceDone(uint64_t id) override;
    void SequenceDropped(uint64_t id, const std::vector<uint32_t>& marks, const std::string& why) override;
    void DeviceLost(const std::string& why) override;
    void DeviceBack(const std::string& port) override;

    OutputChannel& channel_;
    Log& log_;
    host::speech::Engine engine_;  // the speaking thread's once started

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SpeechJob> jobs_;
    uint64_t interrupts_ = 0;  // counted, so that none is missed between two waits
    bool quit_ = false;
    // The last message enqueued: the resume points of it the device has not
    // been seen to pass, and whether a pause waits for the next.
    uint64_t lastId_ = 0;
    size_t resumePointsAhead_ = 0;
    bool pauseAsked_ = false;
    std::thread thread_;

    // The speaking thread's: the messages given to the engine, for their
    // marks' names and their ends.
    struct Given {
        uint64_t id;
        std::vector<std::string> marks;
    };
    std::deque<Given> given_;
    // Between a loss and the device's return: the loss is logged once, not
    // again with every message dropped meanwhile.
    bool deviceAway_ = false;
};

}  // namespace speechd
