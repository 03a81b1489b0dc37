// A 16-bit mono WAV file of everything spoken, silence kept as it happened.
// The header is brought up to date after every write, so that the file reads
// whole however the emulator ends.
#pragma once

#include <memory>
#include <string>

#include "audio_sink.h"

namespace emulator {

class WavFile : public AudioSink {
public:
    // Null with `error` set when the file cannot be made.
    static std::unique_ptr<WavFile> Create(const std::string& path, int sampleRate, std::string& error);
    ~WavFile() override;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    void Play(int64_t at, const int16_t* samples, size_t count) override;
    // Nothing later than the stop was ever written.
    void Cut() override {}

private:
    explicit WavFile(int descriptor) : descriptor_(descriptor) {}
    void Append(const void* bytes, size_t size);
    void UpdateSizes();

    int descriptor_;
    int64_t written_ = 0;  // samples
};

}  // namespace emulator
