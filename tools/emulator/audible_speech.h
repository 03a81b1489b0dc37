// Speech that espeak-ng says aloud, timed by its audio: the device speaks a
// clause once it ends (at a carriage return, a change of voice, speed, pitch,
// volume or language, or a language switch), the audio plays at real speed
// as it happens, an index mark is reached when the audio passes it (one with
// no text before it in its clause, as after a flush, once everything before
// it has been spoken), and a chunk of text is spoken when the audio reaches
// the mark after it or the end of its clause. A stop cuts the audio at once.
//
// The samples go to the sink on the timeline of the emulator's clock, in
// blocks of 10 ms as their time comes: `now` is the audio's position.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio_sink.h"
#include "espeak_renderer.h"
#include "speech.h"
#include "voice_mapping.h"

namespace emulator {

class AudibleSpeech : public Speech {
public:
    AudibleSpeech(std::unique_ptr<EspeakRenderer> renderer, std::unique_ptr<AudioSink> sink);

    std::vector<Happening> Advance(double now) override;
    void QueueText(std::string_view text) override;
    void QueueIndexMark() override;
    void QueueSetting(Setting setting, int value) override;
    void EndChunk() override { chunkOpen_ = false; }
    void EndClause() override;
    Dropped Stop() override;
    void Clear(double rate) override;
    // The time is the audio's.
    bool SetRate(double) override { return false; }

    int Pending() const override { return marksQueued_; }
    bool Idle() const override { return queue_.empty() && !open_; }
    const std::string& Spoken() const override { return spoken_; }
    std::optional<double> NextDue() const override;
    int WakeDescriptor() const override { return renderer_->wakeDescriptor(); }

private:
    // A chunk of text (raw device bytes) or an index mark.
    struct Piece {
        bool mark = false;
        std::string text;
        size_t ssmlStart = 0;  // its first character in the utterance's SSML, from 1
    };
    struct Utterance {
        uint64_t job = 0;  // 0: nothing to render (index marks alone)
        EspeakVoice voice;
        std::vector<Piece> pieces;
        std::string ssml;
        std::vector<size_t> markEnds;
        size_t ssmlCharacters = 0;
        // From the renderer: samples and the marks' positions among them.
        std::vector<int16_t> audio;
        std::vector<int64_t> markSamples;
        std::vector<EspeakRenderer::Output::Word> words;
        bool rendered = false;
        // Playing.
        bool started = false;
        size_t played = 0;
        size_t nextPiece = 0;
        size_t marksReported = 0;
    };

    void TakeRendered();
    void CloseUtterance();
    Utterance& OpenUtterance();
    void AppendSsml(Utterance& utterance, const std::string& ssml);
    // Reports the pieces whose time has come; true when the utterance is over.
    bool ReportPieces(Utterance& utterance, std::vector<Happening>& happened);
    // The bytes of the chunk being played whose words the audio has begun.
    std::string SpokenPartOfChunk() const;
    int64_t SampleAt(double seconds) const;
    double TimeOf(int64_t sample) const;

    std::unique_ptr<EspeakRenderer> renderer_;
    std::unique_ptr<AudioSink> sink_;
    const int sampleRate_;
    std::deque<Utterance> queue_;
    std::optional<Utterance> open_;
    DeviceVoice device_;
    WordSpacing spacing_;
    std::string spoken_;
    int marksQueued_ = 0;
    bool chunkOpen_ = false;
    double now_ = 0;
    int64_t position_ = 0;  // samples on the timeline given to the sink so far
    bool awaitingRender_ = false;  // the head's audio had not come at the last look
};

}  // namespace emulator
