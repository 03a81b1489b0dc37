#include "speech_factory.h"

#include "audible_speech.h"
#include "espeak_renderer.h"
#include "sound_device.h"
#include "speaking_clock.h"
#include "wav_file.h"

namespace emulator {

std::unique_ptr<Speech> MakeSpeech(const Options& options, std::string& error, std::string& notice) {
    if (options.audio.mode == AudioChoice::Mode::None) return std::make_unique<SpeakingClock>(options.device.rate);
    std::unique_ptr<EspeakRenderer> renderer = EspeakRenderer::Start(error);
    if (!renderer) return nullptr;
    std::unique_ptr<AudioSink> sink;
    if (options.audio.mode == AudioChoice::Mode::Wav) {
        sink = WavFile::Create(options.audio.wavPath, renderer->sampleRate(), error);
        if (!sink) return nullptr;
    } else {
        std::string reason;
        sink = SoundDevice::Open(renderer->sampleRate(), reason);
        if (!sink) {
            notice = reason + ": speaking silently";
            return std::make_unique<SpeakingClock>(options.device.rate);
        }
    }
    return std::make_unique<AudibleSpeech>(std::move(renderer), std::move(sink));
}

}  // namespace emulator
