// The machine's sound output, through pcaudiolib as espeak-ng's own output
// reaches it (PulseAudio or PipeWire, else ALSA). A thread of its own writes
// the samples in blocks of 10 ms, so that a stop is heard within one block
// and the device's own short buffer; it starts writing once 40 ms are
// queued, which keeps a loop that hands samples over in real time from
// running the device dry.
//
// The sound libraries report their failures on standard error; none of that
// reaches it: it is closed to them while the device opens and closes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio_sink.h"

struct audio_object;

namespace emulator {

class SoundDevice : public AudioSink {
public:
    // Null with `error` saying why when there is no sound output.
    static std::unique_ptr<SoundDevice> Open(int sampleRate, std::string& error);
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    void Play(int64_t at, const int16_t* samples, size_t count) override;
    void Cut() override;

private:
    SoundDevice(audio_object* device, int sampleRate);
    void Run();

    audio_object* device_;
    const size_t blockSamples_;
    const size_t primeSamples_;
    std::mutex mutex_;
    std::condition_variable samplesWaiting_;
    std::deque<int16_t> queued_;
    bool flushDue_ = false;
    bool priming_ = true;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace emulator
