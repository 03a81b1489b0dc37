// Emacspeak's speech server on the one speaking engine: each command line
// becomes what the engine is given, stopped, paused or set. Text is queued
// by `q` (with a mark behind each clause, where a pause resumes) and given
// as one sequence by `d`; `tts_say`, `l` and `version` interrupt and speak
// at once; `s` stops the device and drops everything queued.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/character_names.h"
#include "command_parser.h"
#include "line_splitter.h"
#include "log.h"
#include "sounds.h"
#include "speech/engine.h"
#include "spoken_text.h"

namespace emacspeak {

class Server : public host::speech::Listener {
public:
    // `sounds` may be null: auditory icons and tones are then left out.
    Server(host::Synthesizer& synthesizer, Sounds* sounds, Log& log, std::string version,
           host::speech::EngineOptions options = {});

    // Opened, run and closed by the server's loop.
    host::speech::Engine& engine() { return engine_; }

    // Once the engine has opened the device: the rate mapped from here on.
    void DeviceOpened();
    bool EverOpened() const { return everOpened_; }
    // One line of input, read and carried out; anything wrong is logged
    // and skipped.
    void Handle(const Line& line);
    void Execute(const Command& command);

    void MarkReached(uint64_t sequence, uint32_t mark) override;
    void SequenceDone(uint64_t sequence) override;
    void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string& why) override;
    void DeviceLost(const std::string& why) override;
    void DeviceBack(const std::string& port) override;

private:
    struct Cue {
        bool tone = false;
        std::string file;
        uint32_t hertz = 0;
        uint32_t milliseconds = 0;
    };

    void Queue(const std::string& text);
    void QueueCue(Cue cue);
    void Interrupt(std::vector<host::speech::Item> items);
    void Stop();
    void Reset();
    void SetRate(double rate);
    void ApplyRate();
    bool SetPunctuation(const std::string& mode);
    // The language named (a device language or a tag), else the next one
    // (`step` 1) or the one before (-1) among the device's; false when the
    // device has no such language.
    bool SetLanguage(const std::string& nameOrTag, int step);
    void Play(const Cue& cue);
    const host::CharacterNames& Names() const;

    host::speech::Engine engine_;
    Sounds* const sounds_;
    Log& log_;
    const std::string version_;

    TextStyle style_;
    bool capitalLetterPitch_ = false;
    double rate_ = 75;
    double characterScale_ = 1.0;
    int32_t defaultSpeed_ = 0;  // the device's, read at the first open
    bool everOpened_ = false;

    std::vector<host::speech::Item> queued_;  // not dispatched yet
    std::map<uint32_t, Cue> cues_;            // sounds by the mark where they play
    std::map<std::string, std::string> aliases_;  // set_preferred_lang
    uint64_t nextSequence_ = 1;
    uint32_t nextMark_ = 1;
    bool codesLogged_ = false;
};

}  // namespace emacspeak
