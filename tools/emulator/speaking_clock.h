// What the device still has to say, in order, and how far it has got.
//
// Text is spoken at 6 + 2 x speed characters a second (16 at the default
// speed 5), times 1/rate: rate 1 is real time, 0.1 ten times faster, 0
// speaks at once. An index mark or a speed change is reached when everything
// queued before it has been spoken.
//
// Spoken text is the words as the device says them: every run of white space
// and every clause boundary becomes one space between words, and white space
// before the first word is not spoken.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace emulator {

class SpeakingClock {
public:
    static constexpr int kDefaultSpeed = 5;

    struct Happening {
        enum class Kind { TextSpoken, IndexReached };
        Kind kind;
        std::string text;     // TextSpoken: the chunk that was spoken
        int pending = 0;      // IndexReached: marks still ahead
    };

    explicit SpeakingClock(double rate) : rate_(rate) {}

    // Brings the clock to `now` (seconds) and reports what was spoken since.
    // Every other call assumes the clock was just advanced.
    std::vector<Happening> Advance(double now);
    void SetRate(double rate) { rate_ = rate; }

    // Text continues the chunk being queued until a command ends it.
    void QueueText(std::string_view text);
    void QueueIndexMark();
    void QueueSpeed(int speed);
    // A command that takes no time: it ends the chunk of text.
    void EndChunk() { chunkOpen_ = false; }
    // A clause boundary: ends the chunk and separates the words around it.
    void EndClause();

    // Drops everything still to be said. Reports the part of the current
    // chunk that was spoken and the index marks that were dropped.
    struct Dropped {
        std::string spokenPart;
        int marks = 0;
        size_t unspokenCharacters = 0;
    };
    Dropped Stop();
    // Back to the state after start, with the given rate.
    void Clear(double rate);

    int Pending() const { return marksQueued_; }
    bool Idle() const { return queue_.empty(); }
    const std::string& Spoken() const { return spoken_; }
    // When the next happening is due, if anything is queued.
    std::optional<double> NextDue() const;

private:
    struct Item {
        enum class Kind { Text, IndexMark, Speed };
        explicit Item(Kind kind, std::string text = {}, int speed = 0)
            : kind(kind), text(std::move(text)), speed(speed) {}

        Kind kind;
        std::string text;
        size_t spokenCount = 0;
        int speed;
    };

    double SecondsPerCharacter() const;

    std::deque<Item> queue_;
    // The index marks in queue_, kept as it changes: a host asks at every
    // step, and the queue can be long.
    int marksQueued_ = 0;
    std::string spoken_;
    double rate_;
    int speed_ = kDefaultSpeed;
    double now_ = 0;
    double credit_ = 0;  // seconds of speaking time not yet used
    bool chunkOpen_ = false;
    bool wordsQueued_ = false;
    bool wordBreakDue_ = false;
};

}  // namespace emulator
