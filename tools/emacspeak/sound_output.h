// Sounds on the machine's sound output, through the emulator's player
// (pcaudiolib: PulseAudio or PipeWire, else ALSA), mixed into one stream:
// each sound starts once the one before has played.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound_device.h"
#include "sounds.h"

namespace emacspeak {

class SoundOutput : public Sounds {
public:
    // Null where there is no sound output.
    static std::unique_ptr<SoundOutput> Open();

    void PlayFile(const std::string& path) override;
    void PlayTone(uint32_t hertz, uint32_t milliseconds) override;
    void Cut() override;

private:
    explicit SoundOutput(std::unique_ptr<emulator::SoundDevice> device) : device_(std::move(device)) {}
    void Play(const std::vector<int16_t>& samples);

    std::unique_ptr<emulator::SoundDevice> device_;
    std::map<std::string, std::vector<int16_t>> files_;  // read once each
    int64_t played_ = 0;
};

}  // namespace emacspeak
