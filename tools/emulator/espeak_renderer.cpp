#include "espeak_renderer.h"

#include <espeak-ng/espeak_ng.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace emulator {

namespace {

// espeak-ng's callback buffer: small pieces, so that a cancel takes effect
// within milliseconds of rendering.
constexpr int kBufferMs = 20;

}  // namespace

// What the callback needs of the job being rendered; espeak-ng hands it back
// as every event's user data.
struct EspeakRenderer::Rendering {
    EspeakRenderer* renderer;
    const Job* job;
    size_t marksPlaced = 0;
};

std::unique_ptr<EspeakRenderer> EspeakRenderer::Start(std::string& error) {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMs, nullptr);
    if (status != ENS_OK) {
        char message[256] = {};
        espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
        espeak_ng_ClearErrorContext(&context);
        error = std::string("cannot start espeak-ng: ") + message;
        return nullptr;
    }
    const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        error = "cannot start espeak-ng: no eventfd";
        return nullptr;
    }
    espeak_SetSynthCallback(&EspeakRenderer::OnSamples);
    std::unique_ptr<EspeakRenderer> renderer(new EspeakRenderer(espeak_ng_GetSampleRate(), wake));
    renderer->thread_ = std::thread([raw = renderer.get()] { raw->Run(); });
    return renderer;
}

EspeakRenderer::EspeakRenderer(int sampleRate, int wake) : sampleRate_(sampleRate), wake_(wake) {}

EspeakRenderer::~EspeakRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        cancelledThrough_ = lastId_;
    }
    jobsWaiting_.notify_all();
    if (thread_.joinable()) thread_.join();
    espeak_ng_Terminate();
    close(wake_);
}

uint64_t EspeakRenderer::Submit(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.id = ++lastId_;
    jobs_.push_back(std::move(job));
    jobsWaiting_.notify_one();
    return lastId_;
}

void EspeakRenderer::CancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelledThrough_ = lastId_;
    jobs_.clear();
    outputs_.clear();
}

std::vector<EspeakRenderer::Output> EspeakRenderer::Take() {
    uint64_t count = 0;
    while (read(wake_, &count, sizeof count) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(outputs_);
}

void EspeakRenderer::Deliver(Output output) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (output.job <= cancelledThrough_) return;
    // One wake for whatever piles up before the loop takes it.
    const bool wasEmpty = outputs_.empty();
    outputs_.push_back(std::move(output));
    if (wasEmpty) {
        const uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
    }
}

void EspeakRenderer::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobsWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Render(job);
    }
}

void EspeakRenderer::Render(const Job& job) {
    if (job.voice.name != voiceInForce_ && espeak_ng_SetVoiceByName(job.voice.name.c_str()) == ENS_OK) {
        voiceInForce_ = job.voice.name;
    }
    espeak_ng_SetParameter(espeakRATE, job.voice.wordsPerMinute, 0);
    espeak_ng_SetParameter(espeakPITCH, job.voice.pitch, 0);
    espeak_ng_SetParameter(espeakVOLUME, job.voice.amplitude, 0);
    Rendering rendering{this, &job};
    espeak_ng_Synthesize(job.ssml.c_str(), job.ssml.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8 | espeakSSML, nullptr, &rendering);
    Output last;
    last.job = job.id;
    last.done = true;
    Deliver(std::move(last));
}

// espeak-ng drops a mark that stands between two sentences: such a mark is
// placed at the first event after it, which is where the next sentence
// begins. A mark is never placed before one that comes before it.
int EspeakRenderer::OnSamples(short* samples, int count, espeak_EVENT* event) {
    auto* rendering = static_cast<Rendering*>(event->user_data);
    if (rendering == nullptr) return 0;
    const Job& job = *rendering->job;
    Output output;
    output.job = job.id;
    const auto place = [&](size_t through, int64_t sample) {
        while (rendering->marksPlaced < std::min(through, job.markEnds.size())) {
            output.markSamples.push_back(sample);
            ++rendering->marksPlaced;
        }
    };
    for (; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        const int64_t sample = event->sample;
        if (event->type == espeakEVENT_WORD) {
            const auto first = static_cast<size_t>(std::max(0, event->text_position));
            output.words.push_back({first, first + static_cast<size_t>(std::max(0, event->length)), sample});
        }
        if (event->type == espeakEVENT_MARK) {
            place(static_cast<size_t>(std::atoi(event->id.name)) + 1, sample);
        } else if (event->type != espeakEVENT_SAMPLERATE) {
            size_t through = rendering->marksPlaced;
            while (through < job.markEnds.size() &&
                   job.markEnds[through] <= static_cast<size_t>(std::max(0, event->text_position))) {
                ++through;
            }
            place(through, sample);
        }
    }
    if (samples != nullptr && count > 0) output.samples.assign(samples, samples + count);
    EspeakRenderer* renderer = rendering->renderer;
    renderer->Deliver(std::move(output));
    return job.id <= renderer->cancelledThrough_ ? 1 : 0;
}

}  // namespace emulator
