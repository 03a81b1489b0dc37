#include "sound_device.h"

#include <fcntl.h>
#include <pcaudiolib/audio.h>
#include <unistd.h>

#include <vector>

namespace emulator {

namespace {

// Standard error pointed at /dev/null for as long as it lives: while the
// device opens or closes, when nothing of the emulator's own writes there.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open(int sampleRate, std::string& error) {
    QuietStandardError quiet;
    audio_object* device = create_audio_device_object(nullptr, "talvern-emulator", "TALVERN speech");
    if (device == nullptr) {
        error = "no sound output";
        return nullptr;
    }
    const int status = audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, static_cast<uint32_t>(sampleRate), 1);
    if (status != 0) {
        const char* reason = audio_object_strerror(device, status);
        error = std::string("no sound output (") + (reason != nullptr ? reason : "unknown") + ")";
        audio_object_destroy(device);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(device, sampleRate));
}

SoundDevice::SoundDevice(audio_object* device, int sampleRate)
    : device_(device),
      blockSamples_(static_cast<size_t>(sampleRate / 100)),
      primeSamples_(static_cast<size_t>(sampleRate / 25)) {
    thread_ = std::thread([this] { Run(); });
}

SoundDevice::~SoundDevice() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    samplesWaiting_.notify_all();
    thread_.join();
    QuietStandardError quiet;
    audio_object_close(device_);
    audio_object_destroy(device_);
}

void SoundDevice::Play(int64_t, const int16_t* samples, size_t count) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.insert(queued_.end(), samples, samples + count);
    }
    samplesWaiting_.notify_one();
}

void SoundDevice::Cut() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.clear();
        flushDue_ = true;
        priming_ = true;
    }
    samplesWaiting_.notify_one();
}

void SoundDevice::Run() {
    std::vector<int16_t> block;
    for (;;) {
        bool flush = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            samplesWaiting_.wait(lock, [this] {
                return stopping_ || flushDue_ || queued_.size() >= (priming_ ? primeSamples_ : 1);
            });
            if (stopping_) return;
            flush = flushDue_;
            flushDue_ = false;
            const size_t count = std::min(blockSamples_, queued_.size());
            block.assign(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
            queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
            priming_ = queued_.empty();
        }
        if (flush) audio_object_flush(device_);
        // Blocks while the device's buffer is full: that is what paces this thread.
        if (!block.empty()) audio_object_write(device_, block.data(), block.size() * sizeof(int16_t));
    }
}

}  // namespace emulator
