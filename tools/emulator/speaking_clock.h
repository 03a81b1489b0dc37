// Speech without audio, timed by a formula.
//
// Text is spoken at 6 + 2 x speed characters a second (16 at the default
// speed 5), times 1/rate: rate 1 is real time, 0.1 ten times faster, 0
// speaks at once. An index mark or a speed change is reached when everything
// queued before it has been spoken.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech.h"

namespace emulator {

class SpeakingClock : public Speech {
public:
    static constexpr int kDefaultSpeed = 5;

    explicit SpeakingClock(double rate) : rate_(rate) {}

    std::vector<Happening> Advance(double now) override;
    bool SetRate(double rate) override {
        rate_ = rate;
        return true;
    }

    void QueueText(std::string_view text) override;
    void QueueIndexMark() override;
    void QueueSpeed(int speed);
    // Only the speed takes time; the others end the chunk, the language the
    // clause.
    void QueueSetting(Setting setting, int value) override;
    void EndChunk() override { chunkOpen_ = false; }
    void EndClause() override;

    Dropped Stop() override;
    void Clear(double rate) override;

    int Pending() const override { return marksQueued_; }
    bool Idle() const override { return queue_.empty(); }
    const std::string& Spoken() const override { return spoken_; }
    std::optional<double> NextDue() const override;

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
    WordSpacing spacing_;
    double rate_;
    int speed_ = kDefaultSpeed;
    double now_ = 0;
    double credit_ = 0;  // seconds of speaking time not yet used
    bool chunkOpen_ = false;
};

}  // namespace emulator
