/*
 * Drives the speech runner with pieces made by hand and checks the text written to the device and
 * the events reported back. Here the fake device does not speak at a pace of its own: a test says
 * how many marks it has reached, or lets it reach each one as soon as it is sent. Time is a field
 * of the fixture, moved by the run loop and by 2 ms for each position query. A test adds pieces,
 * runs the clock, changes what the device has reached and runs on.
 */
#include "speech/speech_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "talvern_host.h"

namespace host::c_api {
namespace {

using std::chrono::milliseconds;
using Clock = SpeechRunner::Clock;

// The driver over a device that has reached as many of the marks it was
// sent as the test says, answering as the driver does: the last number sent
// less the marks still pending, nothing once stopped until a mark is sent.
class FakeSynthesizer final : public Synthesizer {
public:
    // Keeps a reference to the test's clock, which therefore has to outlive the fake.
    explicit FakeSynthesizer(Clock::time_point& now) : now_(now) {}

    std::string Load(const std::string&) override { return {}; }
    int32_t Open(const std::string&) override { return 0; }
    void Close() override {}
    DeviceProfile Profile() override { return {}; }

    void Speak(const std::string& text) override {
        written += text;
        // Only index commands may bring a '<' here. stoi reads the digits and stops at the '>',
        // but throws where no number follows, so the text of a piece must not hold a '<'.
        for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
            lastNumber_ = std::stoi(text.substr(at + 1));
            ++marksSent;
        }
    }
    void StopSpeech() override {
        written += "|stop|";
        lastNumber_ = 0;
        // The count of reached marks goes back to 0 as well, so a test that steers it has to set
        // it again after a stop.
        marksSent = marksReached = 0;
    }
    std::optional<int32_t> QueryReachedIndex() override {
        // Time passes even when no answer comes, as a wait for a silent device also takes time.
        now_ += milliseconds(2);
        if (silent || lastNumber_ == 0) return std::nullopt;
        const size_t reached = reachEverything ? marksSent : std::min(marksReached, marksSent);
        // With the numbers 1 to 3 sent and one mark reached, the answer is 3 - (3 - 1) = 1. With
        // none reached it is 0, which is still an answer and not silence.
        return lastNumber_ - static_cast<int32_t>(marksSent - reached);
    }

    std::string IndexCommand(uint16_t number) override { return "<" + std::to_string(number) + ">"; }
    std::string SpeedCommand(int32_t speed) override { return "S" + std::to_string(speed); }
    std::string PitchCommand(int32_t pitch) override { return "P" + std::to_string(pitch); }
    std::string VolumeCommand(int32_t volume) override { return "V" + std::to_string(volume); }
    std::string VoiceCommand(const std::string& voice) override { return "[" + voice + "]"; }
    std::string LanguageCommand(const std::string& language) override { return "{" + language + "}"; }
    std::string FlushCommand() override { return "."; }

    std::string written;
    size_t marksSent = 0;
    size_t marksReached = 0;
    // While this is true marksReached is ignored, and a mark counts as reached the moment it is
    // sent.
    bool reachEverything = true;
    bool silent = false;

private:
    Clock::time_point& now_;
    int32_t lastNumber_ = 0;
};

class SpeechRunnerTest : public ::testing::Test, private SpeechEvents {
protected:
    // Runs the runner for `ms` of the fake clock, as the session's thread
    // does: again at the time it asks for, or at once.
    void RunFor(int ms) {
        const Clock::time_point end = now + milliseconds(ms);
        while (now < end) {
            const std::optional<Clock::time_point> next = runner.Run(now);
            // Run may have moved now through a query, so the time asked for is compared with now
            // as it stands after the call. The step of 1 ms keeps the loop from standing still
            // when that time has already come.
            now = next && *next > now ? std::min(*next, end) : next ? now + milliseconds(1) : end;
        }
    }

    void Speak(std::vector<SpeechPiece> pieces, uint64_t generation = 1) {
        runner.Add(generation, std::move(pieces));
        runner.Run(now);
    }

    static SpeechPiece Piece(const std::string& text, std::vector<uint32_t> marks, bool last = false) {
        SpeechPiece piece;
        // The same settings in each piece, so a setting written a second time can only come from
        // the runner giving it again.
        piece.start = {"Carol", "German", 5, 8, 10};
        piece.steps = {{SpeechStep::Kind::Text, text, 0}};
        // Set by hand, as no planner fills it in here; it has to agree with the text.
        piece.textBytes = text.size();
        piece.marks = std::move(marks);
        piece.endsSequence = last;
        return piece;
    }

    Clock::time_point now{std::chrono::seconds(1000)};
    FakeSynthesizer synthesizer{now};
    std::vector<std::string> events;
    // Comes after now, synthesizer and events, which it uses through references and callbacks, so
    // they are built before it and destroyed after it.
    SpeechRunner runner{synthesizer, 9600, *this, [this] { return now; }};

private:
    void MarkReached(uint64_t generation, uint32_t mark) override {
        events.push_back("mark " + std::to_string(mark) + " of " + std::to_string(generation));
    }
    void SequenceDone(uint64_t generation) override { events.push_back("done " + std::to_string(generation)); }
    void DeviceLost(const std::string&) override { events.push_back("lost"); }
};

TEST_F(SpeechRunnerTest, ReportsEachMarkOnceInOrderAndDoneAfterTheLast) {
    Speak({Piece("one ", {7}), Piece("two ", {8, 9}), Piece("three", {}, true)});
    Speak({Piece("four", {10}, true)}, 2);
    RunFor(2000);
    EXPECT_EQ(events, (std::vector<std::string>{"mark 7 of 1", "mark 8 of 1", "mark 9 of 1", "mark 10 of 2", "done 2"}))
        << "done comes only after the last of everything given";
    // Four pieces take four device numbers: marks 8 and 9 share <2>, and "three" gets <3> although
    // it has no mark to report. The flush "." stands only where a piece ends its sequence.
    EXPECT_EQ(synthesizer.written, "{German}[Carol]S5P8V10one <1>two <2>three.<3>four.<4>");
    EXPECT_TRUE(runner.Idle());
}

TEST_F(SpeechRunnerTest, ReportsAMarkOnlyOnceTheDeviceHasReachedIt) {
    Speak({Piece("one ", {7}, true)});
    // The fake now answers 0, so the runner hears from the device but learns of no reach. Two
    // seconds of that bring neither a mark nor a loss.
    synthesizer.reachEverything = false;
    RunFor(2000);
    EXPECT_TRUE(events.empty());
    synthesizer.marksReached = 1;
    RunFor(2000);
    EXPECT_EQ(events, (std::vector<std::string>{"mark 7 of 1", "done 1"}));
}

TEST_F(SpeechRunnerTest, StopSilencesTheDeviceAndDropsEverything) {
    synthesizer.reachEverything = false;
    Speak({Piece("one ", {1}), Piece("two", {2}, true)});
    RunFor(500);
    runner.Stop();
    EXPECT_NE(synthesizer.written.find("|stop|"), std::string::npos);
    // Changes nothing for the pieces already stopped, as the fake answers no query until a new
    // mark is sent.
    synthesizer.reachEverything = true;
    RunFor(2000);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(runner.Idle());
    // What follows a stop gives the settings again only where the stop may
    // have cut them off: the first piece's, never reached.
    synthesizer.written.clear();
    Speak({Piece("three", {3}, true)}, 2);
    RunFor(2000);
    EXPECT_EQ(synthesizer.written, "{German}[Carol]S5P8V10three.<1>");
    EXPECT_EQ(events, (std::vector<std::string>{"mark 3 of 2", "done 2"}));
}

TEST_F(SpeechRunnerTest, ResumeGivesAgainFromThePieceAfterTheLastMarkReached) {
    synthesizer.reachEverything = false;
    Speak({Piece("one ", {1}), Piece("two ", {2}), Piece("three", {3}, true)});
    RunFor(300);
    synthesizer.marksReached = 1;
    RunFor(300);
    ASSERT_EQ(events, (std::vector<std::string>{"mark 1 of 1"}));
    runner.Pause();
    // Drops the first output and whatever the pause wrote, so that only what Resume gives again is
    // compared.
    synthesizer.written.clear();
    RunFor(1000);
    EXPECT_EQ(synthesizer.written, "") << "nothing while paused";
    runner.Resume();
    synthesizer.reachEverything = true;
    RunFor(2000);
    // The settings that the first piece set were reached, so they stand.
    EXPECT_EQ(synthesizer.written, "two <1>three.<2>");
    EXPECT_EQ(events, (std::vector<std::string>{"mark 1 of 1", "mark 2 of 1", "mark 3 of 1", "done 1"}));
}

TEST_F(SpeechRunnerTest, KeepsLittleTextAheadOfTheDevice) {
    synthesizer.reachEverything = false;
    std::vector<SpeechPiece> pieces;
    for (uint32_t n = 1; n <= 20; ++n) pieces.push_back(Piece(std::string(100, 'w') + " ", {n}, n == 20));
    Speak(std::move(pieces));
    RunFor(1000);
    // The text ahead goes 0, 101, 202, 303, and the fourth piece has to wait.
    EXPECT_EQ(synthesizer.marksSent, 3u) << "pieces of 101 bytes, sent while fewer than 240 are ahead";
    synthesizer.marksReached = 1;
    RunFor(3000);  // 101 characters take 2.5 s at the fastest speech
    // One reach leaves 202 bytes ahead, below 240, so one more piece goes and brings it back to
    // 303.
    EXPECT_EQ(synthesizer.marksSent, 4u);
}

TEST_F(SpeechRunnerTest, ABreakHoldsWhatFollowsUntilItHasPassed) {
    // Without a mark of its own, this piece leaves only the done to report. The device reaches it
    // at once, so the break is over well before the check at 800 ms.
    SpeechPiece before = Piece("one", {});
    before.breakMs = 500;
    Speak({before, Piece("two", {}, true)});
    RunFor(200);
    EXPECT_EQ(synthesizer.written.find("two"), std::string::npos);
    RunFor(600);
    EXPECT_NE(synthesizer.written.find("two"), std::string::npos);
    RunFor(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"done 1"}));
}

TEST_F(SpeechRunnerTest, ADeviceThatStopsAnsweringIsLost) {
    synthesizer.silent = true;
    Speak({Piece("one", {1}, true)});
    RunFor(10000);
    // The piece is given up with the device: its mark is not reported, and the runner has nothing
    // left to do.
    EXPECT_EQ(events, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(runner.Idle());
}

}  // namespace
}  // namespace host::c_api
