/*
 * Plays WAV files and generated tones end to end on one sound output at 44100 samples a second.
 * Samples are read or made whole, then handed to the device at a running position that grows by
 * each sound's length.
 */
#include "sound_output.h"

#include <fstream>
#include <iterator>

#include "wav_reader.h"

namespace emacspeak {

namespace {

constexpr uint32_t kRate = 44100;  // Emacspeak's icons are recorded at it

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open() {
    std::string error;
    std::unique_ptr<emulator::SoundDevice> device = emulator::SoundDevice::Open(kRate, error);
    if (!device) return nullptr;
    return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(device)));
}

void SoundOutput::PlayFile(const std::string& path) {
    // A failed read is remembered as an empty entry too, so a path is opened once and a later
    // change to the file goes unheard.
    auto known = files_.find(path);
    if (known == files_.end()) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // A file that cannot be read or is not WAVE plays as nothing.
        known = files_.emplace(path, ReadWav(bytes, kRate).value_or(std::vector<int16_t>())).first;
    }
    Play(known->second);
}

void SoundOutput::PlayTone(uint32_t hertz, uint32_t milliseconds) { Play(Tone(hertz, milliseconds, kRate)); }

void SoundOutput::Cut() { device_->Cut(); }

void SoundOutput::Play(const std::vector<int16_t>& samples) {
    if (samples.empty()) return;
    device_->Play(played_, samples.data(), samples.size());
    played_ += static_cast<int64_t>(samples.size());
}

}  // namespace emacspeak
