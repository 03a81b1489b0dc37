// espeak-ng, linked as a library, rendering utterances to samples on a thread
// of its own, well ahead of real time, so that the emulator's loop never waits
// for it. Marks come back as the sample at which the audio passes them.
//
// espeak-ng keeps one engine per process: one renderer at a time. It starts
// its thread with the caller's signal mask, which should block the signals
// the emulator takes through its signalfd.
#pragma once

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "voice_mapping.h"

namespace emulator {

class EspeakRenderer {
public:
    // One utterance: SSML whose marks are named 0, 1, ... in order;
    // `markEnds` holds, for each, the position (in characters, from 1) of
    // the first character after its tag.
    struct Job {
        uint64_t id = 0;
        std::string ssml;
        std::vector<size_t> markEnds;
        EspeakVoice voice;
    };
    // What rendering has produced since the last Take for one job, in order.
    struct Output {
        uint64_t job = 0;
        std::vector<int16_t> samples;
        // The marks placed by this piece: each one's sample from the start of
        // its utterance, for the marks that follow those placed before.
        std::vector<int64_t> markSamples;
        // Where each word's audio begins, and the characters it spans
        // (from 1, as the marks' positions).
        struct Word {
            size_t first;
            size_t end;
            int64_t sample;
        };
        std::vector<Word> words;
        bool done = false;  // the utterance is rendered whole
    };

    // Null with `error` set when espeak-ng cannot start (its data missing).
    static std::unique_ptr<EspeakRenderer> Start(std::string& error);
    ~EspeakRenderer();
    EspeakRenderer(const EspeakRenderer&) = delete;
    EspeakRenderer& operator=(const EspeakRenderer&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Readable while output waits to be taken.
    int wakeDescriptor() const { return wake_; }

    // Queues the job and returns its id.
    uint64_t Submit(Job job);
    // Drops every job submitted so far, the one being rendered included.
    void CancelAll();
    std::vector<Output> Take();

private:
    struct Rendering;

    EspeakRenderer(int sampleRate, int wake);
    void Run();
    void Render(const Job& job);
    void Deliver(Output output);
    static int OnSamples(short* samples, int count, espeak_EVENT* events);

    const int sampleRate_;
    const int wake_;
    std::mutex mutex_;
    std::condition_variable jobsWaiting_;
    std::deque<Job> jobs_;
    std::vector<Output> outputs_;
    uint64_t lastId_ = 0;
    std::atomic<uint64_t> cancelledThrough_{0};
    bool stopping_ = false;
    std::string voiceInForce_;
    std::thread thread_;
};

}  // namespace emulator
