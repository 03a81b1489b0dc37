// The speaking thread: the only caller of the driver once the device is open.
// It hands a message to the device a few pieces ahead of what the device is
// saying, polls how far it has got, and reports begin, marks and end. A STOP
// is answered by the command loop at once (see OutputChannel); this thread
// then tells the device as soon as the driver call it may be in returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/capital_pitch.h"
#include "device_link.h"
#include "log.h"
#include "speech/mark_tracker.h"
#include "message_chunks.h"
#include "output_channel.h"
#include "settings_mapping.h"
#include "speech_pace.h"
#include "driver/synthesizer.h"

namespace speechd {

struct SpeechJob {
    uint64_t id = 0;  // the OutputChannel's message number
    std::vector<Chunk> chunks;
    DeviceSettings settings;
    host::CapitalPitch capitalPitch{};  // for a capital letter in it, and after it
};

struct SpeakerTiming {
    // Between two position queries while a mark or the end is due. The
    // device's answer to one query often arrives only for the next, so
    // events lag by up to two of these.
    std::chrono::milliseconds pollInterval{15};
    // Between two position queries while nothing is due.
    std::chrono::milliseconds longestPollInterval{500};
    // The device is asked again this long before it would run out of text,
    // so that the next piece reaches it in time.
    std::chrono::milliseconds feedLead{1500};
    // A device that has gone away is looked for again at the next message,
    // but no sooner than this after the last try.
    std::chrono::milliseconds reopenInterval{2000};
    // A device that answers no query for this long is taken for gone (as is
    // one that reaches no mark in longer than its text takes, see
    // host::MarkTracker): the message ends with 703 STOP rather than leave
    // the server waiting.
    std::chrono::milliseconds silenceLimit{3000};
    // Text sent ahead of the device's position, enough to keep it talking
    // while the next answer comes in, little enough that a pause ends soon.
    size_t aheadBytes = 160;
};

class Speaker {
public:
    // The device is opened through `link` already; the speaker opens it
    // again when it has gone away.
    Speaker(host::Synthesizer& synthesizer, DeviceLink& link, OutputChannel& channel, Log& log, SpeakerTiming timing = {});
    ~Speaker() { Shutdown(); }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void Start();
    void Enqueue(SpeechJob job);
    // The command loop has ended the message being spoken (STOP): silence
    // the device now.
    void Interrupt();
    // Stop message `id` at its next point where speech-dispatcher can resume.
    void RequestPause(uint64_t id);
    // True while message `id`, the last one enqueued, has a point where
    // speech-dispatcher can resume that the device has not been seen to pass.
    bool ResumePointAhead(uint64_t id);
    // Silences the device if it is speaking and ends the thread.
    void Shutdown();

private:
    struct Progress;

    void Run();
    void Speak(const SpeechJob& job);
    // Ends a message that cannot go on: the device silenced and forgotten
    // (what it holds is unknown), the server told it stopped.
    void Abandon(const SpeechJob& job);
    // Sends what fits ahead of the device's position; false once stopped.
    void Feed(const SpeechJob& job, Progress& progress);
    // The commands that give the device `wanted` where it may differ; adds
    // to `written` the settings they set.
    std::string SettingsCommands(const DeviceSettings& wanted, unsigned& written);
    std::string PieceText(const SpeechJob& job, size_t index, uint32_t mark);
    // Stops the device in the middle of `job`: a capital's pitch may then be
    // what it holds.
    void StopInside(const SpeechJob& job);
    // When to ask the device next how far it has got: when the pace says
    // something is due, as the mark tracker allows.
    std::chrono::steady_clock::time_point NextQuery(const SpeechJob& job, const Progress& progress);
    std::chrono::steady_clock::time_point PacedQuery(const SpeechJob& job, const Progress& progress);
    // Waits until `until`, less when interrupted.
    void WaitForQuery(std::chrono::steady_clock::time_point until);
    // True when the device is there, opened again if need be; false when it
    // is gone and not to be tried again yet.
    bool DeviceReady();
    void DeviceLost();
    // Ends a message that the device cannot speak.
    void EndUnspoken(const SpeechJob& job);
    bool PauseRequested(uint64_t id);
    // Tells the command loop how far message `id` has been spoken.
    void PublishReached(uint64_t id, size_t reached);
    // Ends the message as paused where it is, when it has no resume point
    // left to pause at.
    void PauseWhereItIs(const SpeechJob& job);
    bool Quitting();

    host::Synthesizer& synthesizer_;
    DeviceLink& link_;
    OutputChannel& channel_;
    Log& log_;
    const SpeakerTiming timing_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SpeechJob> jobs_;
    uint64_t pauseFor_ = 0;
    // The last message enqueued: its pieces reached, and the number of its
    // pieces up to its last resume point (0: it has none).
    uint64_t resumableId_ = 0;
    size_t resumableReached_ = 0;
    size_t resumableThrough_ = 0;
    // Counts the calls that cut a wait for the next query short: a stop or a pause.
    uint64_t wakeUps_ = 0;
    bool quit_ = false;
    std::thread thread_;

    SpeechPace pace_;
    std::chrono::steady_clock::time_point lastReopen_;
    // What the device was last told (speaking thread only), and which of
    // those settings it is known to hold: a stop may purge a command before
    // the device takes it.
    DeviceSettings deviceSettings_;
    unsigned knownSettings_ = 0;
};

}  // namespace speechd
