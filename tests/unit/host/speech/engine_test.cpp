/*
 * Plays sequences of text, marks, breaks and settings through the speech engine and checks both
 * ends of it: the commands the fake device was sent, and the events that came back to the fixture
 * as the engine's listener. No test waits in real time. The clock is the fixture's own field,
 * which moves in the run loop, on each position query and, in one test, when the port is opened. A
 * test opens the port first, then gives sequences, runs the clock on and compares. Losing the
 * device is tried twice, with what was given dropped and with it held.
 */
#include "speech/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fake_synthesizer.h"
#include "port/device_watch.h"
#include "speech/driver_tick.h"

namespace host::speech {
namespace {

using std::chrono::milliseconds;

#ifdef _WIN32
const char* const kPort = "COM1:9600,n,8,1";
#else
const char* const kPort = "/dev/null:9600,n,8,1";
#endif

// The engine on a clock of the test's, against the fake device, which speaks
// 16 characters a second on that clock. A position query lasts, as the
// driver's does, until the driver's tick moves on.
class EngineTest : public ::testing::Test, private Listener {
protected:
    explicit EngineTest(bool hold = false) : engine_(device, *this, Options(hold)) {
        device.clock = [this] { return now; };
        // The clock moves while the engine is still inside Run, so code that calls Run has to read
        // now again afterwards.
        device.onQuery = [this] { now = tick_.NextAfter(now); };
    }

    EngineOptions Options(bool hold) {
        EngineOptions options;
        options.holdWhileLost = hold;
        // The lambda reads now at each call, so the engine sees a query's step of the clock within
        // the same Run.
        options.now = [this] { return now; };
        return options;
    }

    void Open() {
        ASSERT_TRUE(engine().Open(kPort).ok());
        // Forgets the settings written at opening, so that later checks of Written() see only what
        // the test itself caused.
        device.ClearSent();
    }

    // Runs the engine for `ms` of the test's clock, as a host's loop does:
    // again at the time it asks for.
    void RunFor(int ms) {
        const Clock::time_point end = now + milliseconds(ms);
        while (now < end) {
            const std::optional<Clock::time_point> next = engine().Run(now);
            // No time asked for means there is nothing to wait for, so the clock jumps to the end.
            // A time already past still moves it by 1 ms, or the loop would never finish. A query
            // can carry now a little beyond the end.
            now = next && *next > now ? std::min(*next, end) : next ? now + milliseconds(1) : end;
        }
    }

    void Give(uint64_t id, std::vector<Item> items) {
        engine().Give({id, std::move(items)});
        // One Run at once, so that a test can check what was written before any time is run.
        engine().Run(now);
    }

    Engine& engine() { return engine_; }

    Clock::time_point now{std::chrono::seconds(1000)};
    fake::FakeSynthesizer device;
    std::vector<std::string> events;
    // Gets an entry for a mark and for a done, but none for dropped, lost or back. Its indexes
    // match those of events only in a run without those three.
    std::vector<Clock::time_point> markTimes;

private:
    void MarkReached(uint64_t sequence, uint32_t mark) override {
        events.push_back("mark " + std::to_string(mark) + " of " + std::to_string(sequence));
        markTimes.push_back(now);
    }
    void SequenceDone(uint64_t sequence) override {
        events.push_back("done " + std::to_string(sequence));
        markTimes.push_back(now);
    }
    void SequenceDropped(uint64_t sequence, const std::vector<uint32_t>& marks, const std::string&) override {
        events.push_back("dropped " + std::to_string(sequence) + " with " + std::to_string(marks.size()) + " marks");
    }
    void DeviceLost(const std::string&) override { events.push_back("lost"); }
    void DeviceBack(const std::string&) override { events.push_back("back"); }

    const DriverTick tick_;
    // Declared last, so that now, device and tick_ exist when the engine is built and outlive it.
    Engine engine_;
};

// The search goes on one character after each find, so overlapping finds count too: "aa" is twice
// in "aaa". A run of 61 w's would therefore hold 60 w's twice.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(EngineTest, OpenWritesTheSessionsSettingsSoThatTheFirstWordsGoAlone) {
    ASSERT_TRUE(engine().Open(kPort).ok());
    EXPECT_EQ(device.Written(), "<l U S English><v John><w5><f8><a9>") << "the driver's defaults, at once";
    device.ClearSent();
    // The host's mark 4 travels as the device's number 1, and the event has to name 4 again.
    Give(1, {Item::Text("Hello."), Item::Mark(4)});
    EXPECT_EQ(device.Written(), "Hello.<r><i1>");
    RunFor(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"mark 4 of 1", "done 1"}));
}

TEST_F(EngineTest, SendsOnlyWhatTheNextTextNeedsAcrossSequences) {
    Open();
    const std::vector<Item> german = {Item::Language("de"), Item::Text("Guten Tag."), Item::Mark(1)};
    for (uint64_t id = 1; id <= 3; ++id) {
        Give(id, german);
        RunFor(3000);
    }
    // Three sequences in German cost one language command, as the device keeps the language from
    // one sequence to the next.
    EXPECT_EQ(Count(device.Written(), "<l "), 1u) << device.Written();
    // The session's language only once text wants it back; the session's
    // speed, changed, in front of the next text.
    VoiceSettings faster = engine().Settings();
    faster.speed = 7;
    engine().SetSettings(faster);
    // Cleared after the new settings are set, so the <w7> found below was sent with the text and
    // not by SetSettings. The three German pieces used the numbers 1 to 3, which makes this one
    // <i4>.
    device.ClearSent();
    Give(4, {Item::Text("Hello."), Item::Speed(3), Item::Text("slow"), Item::Mark(2)});
    RunFor(3000);
    EXPECT_EQ(device.Written(), "<l U S English><w7>Hello.<w3>slow<r><i4>");
    EXPECT_EQ(events.back(), "done 4");
}

TEST_F(EngineTest, AVoiceBringsItsOwnSpeedPitchAndVolume) {
    Open();
    // Part of the name in lower case is enough to find Susan, and her own 5, 11 and 9 replace the
    // session's numbers.
    VoiceSettings susan = WithVoice(engine().Settings(), *FindVoice(engine().Profile(), "sus"), engine().Profile());
    EXPECT_EQ(susan, (VoiceSettings{"Susan", "U S English", 5, 11, 9}));
    susan.speed = 6;
    engine().SetSettings(susan);
    Give(1, {Item::Text("a")});
    // The volume was 9 before the change of voice and still goes out again, because nothing set
    // before a voice counts after it. The second text then needs no settings at all.
    EXPECT_EQ(device.Written(), "<v Susan><w6><f11><a9>a<r><i1>") << "after a voice the device's numbers are its";
    RunFor(1000);
    device.ClearSent();
    Give(2, {Item::Text("b")});
    EXPECT_EQ(device.Written(), "b<r><i2>");
}

TEST_F(EngineTest, ReportsEachMarkSoonAfterTheDeviceReachesItWithFewQueries) {
    Open();
    RunFor(500);
    std::vector<Item> items;
    for (uint32_t n = 1; n <= 12; ++n) {
        items.push_back(Item::Text("A sentence of some forty characters or so. "));
        items.push_back(Item::Mark(n));
    }
    const int queriesBefore = device.Queries();
    const Clock::time_point now0 = now;
    Give(1, items);
    // Twelve sentences of 43 characters take about 32 s at 16 characters a second, so 60 s leaves
    // room for the last mark and the done.
    RunFor(60000);
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events.back(), "done 1");
    const std::vector<Clock::time_point> spoken = device.MarkTimes();
    ASSERT_EQ(spoken.size(), 12u);
    std::vector<milliseconds> late;
    for (size_t i = 0; i < 12; ++i) {
        late.push_back(std::chrono::duration_cast<milliseconds>(markTimes[i] - spoken[i]));
    }
    // Once the pace is learnt, within two of the driver's ticks.
    for (size_t i = 3; i < late.size(); ++i) EXPECT_LE(late[i].count(), 32) << "mark " << i + 1;
    // Five bytes a query: at most 5 % of what the line carries meanwhile.
    const double seconds = std::chrono::duration<double>(spoken.back() - now0).count();
    // A line at 9600 baud carries 960 bytes a second, with ten bits to a byte. Over some 32 s, 5 %
    // of that is about 1550 bytes, or some 310 queries.
    EXPECT_LE((device.Queries() - queriesBefore) * 5, seconds * 960 * 0.05) << "queries for 12 sentences";
}

TEST_F(EngineTest, StopSilencesTheDeviceDropsEverythingAndGivesAgainOnlyWhatItMayHaveCut) {
    Open();
    Give(1, {Item::Text("one "), Item::Mark(1), Item::Speed(3), Item::Text(std::string(60, 'w') + " "),
             Item::Mark(2)});
    // "one " is spoken in 0.25 s and the 61 characters after it need 3.8 s more, so the stop falls
    // inside the second piece, before mark 2 is reached.
    RunFor(1500);
    ASSERT_EQ(events, (std::vector<std::string>{"mark 1 of 1"}));
    engine().Stop();
    EXPECT_EQ(device.Sent().back(), "<stop>");
    RunFor(5000);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(engine().Idle());
    device.ClearSent();
    Give(2, {Item::Text("three"), Item::Mark(3)});
    RunFor(3000);
    // The device's numbers start again at 1 after a stop, while the mark is still reported by the
    // host's own number, 3.
    EXPECT_EQ(device.Written(), "<w5>three<r><i1>") << "the speed the stop may have cut, and only that";
    EXPECT_EQ(events, (std::vector<std::string>{"mark 1 of 1", "mark 3 of 2", "done 2"}));
}

TEST_F(EngineTest, ResumeGivesAgainFromThePieceAfterTheLastMarkReached) {
    Open();
    Give(1, {Item::Text("one "), Item::Mark(1), Item::Text(std::string(60, 'w') + " "), Item::Mark(2),
             Item::Text("three"), Item::Mark(3)});
    RunFor(1000);
    ASSERT_EQ(events, (std::vector<std::string>{"mark 1 of 1"}));
    engine().Pause();
    // Cleared after the pause, so whatever the pause itself sent is not counted as speech.
    device.ClearSent();
    RunFor(5000);
    EXPECT_EQ(device.Written(), "") << "nothing while paused";
    engine().Resume();
    RunFor(10000);
    EXPECT_EQ(Count(device.Written(), std::string(60, 'w')), 1u) << "the piece the device was in, again";
    EXPECT_EQ(events, (std::vector<std::string>{"mark 1 of 1", "mark 2 of 1", "mark 3 of 1", "done 1"}));
}

TEST_F(EngineTest, KeepsLittleTextAheadOfTheDeviceAndABreakHoldsWhatFollows) {
    Open();
    std::vector<Item> items;
    for (int n = 0; n < 20; ++n) items.push_back(Item::Text(std::string(100, 'w') + " "));
    Give(1, items);
    // The text ahead grows from 0 to 101, 202 and 303 bytes, and at 303 no more is sent. Once the
    // first piece is spoken 202 are left, which lets a fourth go.
    EXPECT_EQ(device.MarksSent(), 3) << "pieces of 101 bytes, sent while fewer than 240 are ahead";
    RunFor(8000);  // 101 characters take about 6.3 s
    EXPECT_EQ(device.MarksSent(), 4);
    engine().Stop();
    device.ClearSent();
    Give(2, {Item::Text("one"), Item::Break(500), Item::Text("two")});
    // "one" takes about 0.2 s and the break 0.5 s, so "two" is due near 0.7 s: not yet at 0.3 s,
    // but sent by 1 s.
    RunFor(300);
    EXPECT_EQ(device.Written().find("two"), std::string::npos);
    RunFor(700);
    EXPECT_NE(device.Written().find("two"), std::string::npos);
}

TEST_F(EngineTest, ADeviceThatAnswersButReachesNoMarkDropsTheSequenceAndTheNextGoesOn) {
    Open();
    device.clock = nullptr;  // marks only when the test says
    Give(1, {Item::Text("one"), Item::Mark(1), Item::Text("two"), Item::Mark(2)});
    Give(2, {Item::Text("three"), Item::Mark(3)});
    // Ends at the first event, so the check below sees the drop alone. The 20 s only bound the
    // wait.
    for (int waited = 0; waited < 20000 && events.empty(); waited += 100) RunFor(100);
    ASSERT_EQ(events, (std::vector<std::string>{"dropped 1 with 2 marks"}));
    RunFor(100);
    device.SpeakEverything();
    RunFor(2000);
    EXPECT_EQ(events.back(), "done 2");
}

TEST_F(EngineTest, ADeviceThatStopsAnsweringIsLostWithWhatWasGiven) {
    Open();
    device.SetAnswering(false);
    Give(1, {Item::Text("one"), Item::Mark(1)});
    RunFor(10000);
    // The loss is the one event for sequence 1: its mark is not reported and no drop is. Without
    // holding, it is not spoken later either.
    EXPECT_EQ(events, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(engine().Idle());
    device.SetAnswering(true);
    Give(2, {Item::Text("two"), Item::Mark(2)});
    RunFor(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"lost", "back", "mark 2 of 2", "done 2"}))
        << "looked for again when speech comes";
}

class HoldingEngineTest : public EngineTest {
protected:
    // TEST_F builds its fixture without arguments, so the choice to hold needs a class of its own.
    HoldingEngineTest() : EngineTest(true) {}
};

TEST_F(HoldingEngineTest, ASilentDeviceIsAskedEvery2sFromTheEndOfTheLastTryAndSpeaksWhatWasHeld) {
    Open();
    // There but silent: an Open takes the driver's 2.2 s of language queries
    // and finds none.
    device.SetAnswering(false);
    device.profile.languages.clear();
    device.onOpen = [this] { now += milliseconds(2200); };
    const int opensBefore = device.Opens();
    Give(1, {Item::Text("one"), Item::Mark(1)});
    RunFor(4000);
    ASSERT_EQ(events, (std::vector<std::string>{"lost"}));
    // Each try asks where the device is, twice, the second time once its
    // answer had the line's time.
    std::vector<Clock::time_point> asked;
    // The hook set by the fixture is kept and called from the new one, or queries would no longer
    // move the clock.
    const std::function<void()> query = device.onQuery;
    device.onQuery = [&] {
        asked.push_back(now);
        query();
    };
    RunFor(21000);
    if (DeviceWatch::SeesReplacement()) {
        EXPECT_EQ(device.Opens(), opensBefore) << "the port it holds is not opened again";
    } else {
        EXPECT_GT(device.Opens(), opensBefore) << "a replaced device is found only by opening its port";
    }
    ASSERT_GE(asked.size(), 8u);
    // Even indexes are a try's first question and odd ones its second. The gap from an odd index
    // to the next even one is thus the wait between two tries, measured from the end of the
    // earlier.
    for (size_t i = 0; i + 1 < asked.size(); i += 2) {
        EXPECT_LT(asked[i + 1] - asked[i], milliseconds(1000)) << "try " << i / 2 << "'s second question";
        if (i >= 2) {
            EXPECT_GE(asked[i] - asked[i - 1], milliseconds(2000)) << "try " << i / 2;
        }
    }
    device.profile = fake::FakeSynthesizer().profile;
    device.SetAnswering(true);
    RunFor(6000);
    // Sequence 1 was given once, before the loss, so its mark and done show that the engine kept
    // it.
    EXPECT_EQ(events, (std::vector<std::string>{"lost", "back", "mark 1 of 1", "done 1"}));
}

}  // namespace
}  // namespace host::speech
