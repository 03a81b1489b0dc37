// What the device still has to say, in order, and how far it has got: the
// silent speaking clock, or espeak-ng's audio.
//
// Spoken text is the words as the device says them: every run of white space
// and every clause boundary becomes one space between words, and white space
// before the first word is not spoken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voice_mapping.h"

namespace emulator {

class Speech {
public:
    struct Happening {
        enum class Kind { TextSpoken, IndexReached, UtteranceStarted };
        Kind kind;
        std::string text;    // TextSpoken: the chunk that was spoken
        int pending = 0;     // IndexReached: marks still ahead
        EspeakVoice voice{};  // UtteranceStarted: what espeak-ng speaks it with
    };
    // Drops everything still to be said: the part of the current chunk that
    // was spoken, the index marks that were dropped.
    struct Dropped {
        std::string spokenPart;
        int marks = 0;
        size_t unspokenCharacters = 0;
    };
    // A command that changes how what follows is spoken. Pitch and volume
    // carry their level letter, the others their number (the language its
    // code).
    enum class Setting { Speed, Pitch, Volume, Voice, Language };

    virtual ~Speech() = default;

    // Brings speech to `now` (seconds) and reports what happened since.
    // Every other call assumes speech was just advanced.
    virtual std::vector<Happening> Advance(double now) = 0;
    // Text continues the chunk being queued until a command ends it.
    virtual void QueueText(std::string_view text) = 0;
    virtual void QueueIndexMark() = 0;
    virtual void QueueSetting(Setting setting, int value) = 0;
    // A command that takes no time: it ends the chunk of text.
    virtual void EndChunk() = 0;
    // A clause boundary: ends the chunk and separates the words around it.
    virtual void EndClause() = 0;
    virtual Dropped Stop() = 0;
    // Back to the state after start, with the given rate.
    virtual void Clear(double rate) = 0;
    // False when this speech keeps its own time.
    virtual bool SetRate(double rate) = 0;

    virtual int Pending() const = 0;
    virtual bool Idle() const = 0;
    virtual const std::string& Spoken() const = 0;
    // When the next happening is due, if it comes by the clock.
    virtual std::optional<double> NextDue() const = 0;
    // A descriptor that turns readable when something is due that no clock
    // foresaw; -1 when there is none.
    virtual int WakeDescriptor() const { return -1; }
};

// The words of a text as the device speaks them.
class WordSpacing {
public:
    // The words of `text`, each after one space unless it is the first.
    std::string Take(std::string_view text);
    // A clause boundary: the next word follows a space.
    void Break() { breakDue_ = wordsTaken_; }
    // After a stop: words dropped unspoken separate nothing.
    void Restart(bool anythingSpoken) { wordsTaken_ = breakDue_ = anythingSpoken; }
    void Clear() { wordsTaken_ = breakDue_ = false; }

private:
    bool wordsTaken_ = false;
    bool breakDue_ = false;
};

}  // namespace emulator
