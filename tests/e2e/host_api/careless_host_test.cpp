// A careless host, written from talvern_host.h alone: slow callbacks, huge
// texts, a close with speech queued to a device
// that does not answer, a callback that speaks again on every loss, text
// that is not one line or not UTF-8. Every promise of the header holds.
// (Two sessions whose callbacks stop each other: two_sessions_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator_client.h"
#include "careless_host.h"
#include "host_events.h"
#include "talvern_host.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

bool IsOneLineOfUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) return false;
        const size_t length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (length == 0 || (length > 1 && byte < 0xc2) || i + length > text.size()) return false;
        uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

class CarelessHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(talvern_host_open(LibraryUnderTest().c_str(), emulator.PortDescription().c_str(), EventLog::Record,
                                    &log, &session),
                  TALVERN_HOST_OK)
            << talvern_host_last_error();
    }
    void TearDown() override { EXPECT_EQ(talvern_host_close(session), TALVERN_HOST_OK) << talvern_host_last_error(); }

    // The device stops answering anything, as one switched off on its line.
    void Silence() {
        emulator.SetIndexReply(ScriptedReply::Withheld());
        emulator.SetLanguageReply(ScriptedReply::Withheld());
    }

    EmulatorClient emulator;
    EventLog log;
    talvern_host_session* session = nullptr;
};

// Speak copies and checks its text on the caller's thread: its time grows
// with the text's length, not with its square. Measured as a ratio of the
// fastest of a few calls each, which a loaded machine slows alike.
TEST_F(CarelessHost, SpeakTakesAHugeTextInTimeLinearInItsLength) {
    const auto fastest = [&](const std::string& text) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const talvern_host_item item = Text(text.c_str());
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(talvern_host_speak(session, &item, 1), TALVERN_HOST_OK) << talvern_host_last_error();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
            EXPECT_EQ(talvern_host_stop(session), TALVERN_HOST_OK);
        }
        return best;
    };
    std::string words;
    while (words.size() < (1u << 20)) words += "word by word, ";
    const double one = fastest(words);
    std::string eightTimes;
    for (int i = 0; i < 8; ++i) eightTimes += words;
    const double eight = fastest(eightTimes);
    EXPECT_LT(eight, 16 * one) << "1 MB took " << one << " s, 8 MB " << eight << " s";

    // And the huge text is spoken.
    const talvern_host_item item = Text(eightTimes.c_str());
    emulator.Reset();
    ASSERT_EQ(talvern_host_speak(session, &item, 1), TALVERN_HOST_OK);
    EXPECT_TRUE(emulator.WaitFor([&] { return emulator.Spoken().find("word by word") != std::string::npos; }, 20000))
        << emulator.Received().substr(0, 200);
}

// A close with speech queued to a device that does not answer returns at
// once: before the device, which the test makes answer again two seconds
// into the close, could answer anything.
TEST_F(CarelessHost, CloseWithSpeechQueuedToASilentDeviceReturnsWhileItIsSilent) {
    Silence();
    ASSERT_EQ(SpeakMarked(session, "words to a device that has gone quiet", 1), TALVERN_HOST_OK);
    ASSERT_EQ(log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, seconds(30)).size(), 1u);
    for (uint32_t mark = 2; mark < 10; ++mark) ASSERT_EQ(SpeakMarked(session, "more words", mark), TALVERN_HOST_OK);

    std::promise<void> closed;
    std::future<void> closing = closed.get_future();
    std::atomic<bool> answering{false};
    std::thread wakeUp([&] {
        if (closing.wait_for(seconds(2)) == std::future_status::ready) return;
        answering = true;
        emulator.SetIndexReply(ScriptedReply::Automatic());
        emulator.SetLanguageReply(ScriptedReply::Automatic());
    });
    EXPECT_EQ(talvern_host_close(session), TALVERN_HOST_OK);
    closed.set_value();
    const size_t events = log.Events().size();
    session = nullptr;
    wakeUp.join();
    EXPECT_FALSE(answering) << "the close waited for the device";
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(log.Events().size(), events) << "events after the close";
}

// A stop from another thread waits for the callback in progress, and no
// other callback begins meanwhile: the session thread does not deliver the
// rest of the stopped speech's marks first.
TEST_F(CarelessHost, AStopWaitsOnlyForTheCallbackInProgress) {
    ASSERT_EQ(talvern_host_close(session), TALVERN_HOST_OK);
    session = nullptr;
    struct Counts {
        std::atomic<int> started{0}, finished{0}, startedWhileStopping{0};
        std::atomic<bool> stopping{false};
    } counts;
    const auto slowHost = [](void* user, int32_t kind, uint32_t, const char*) {
        auto* counts = static_cast<Counts*>(user);
        if (kind != TALVERN_HOST_EVENT_MARK) return;
        if (counts->stopping) ++counts->startedWhileStopping;
        if (++counts->started == 1) {
            // The stop comes while this first callback runs.
            while (!counts->stopping) std::this_thread::sleep_for(milliseconds(1));
        }
        std::this_thread::sleep_for(milliseconds(200));
        ++counts->finished;
    };
    ASSERT_EQ(talvern_host_open(LibraryUnderTest().c_str(), emulator.PortDescription().c_str(), +slowHost, &counts,
                                &session),
              TALVERN_HOST_OK);
    // Marks close together, several reached between two questions.
    std::vector<talvern_host_item> items;
    for (uint32_t mark = 1; mark <= 40; ++mark) {
        items.push_back(Text("go "));
        items.push_back(Mark(mark));
    }
    ASSERT_EQ(talvern_host_speak(session, items.data(), items.size()), TALVERN_HOST_OK);
    ASSERT_TRUE(emulator.WaitFor([&] { return counts.started > 0; }, 20000));
    counts.stopping = true;
    EXPECT_EQ(talvern_host_stop(session), TALVERN_HOST_OK);
    EXPECT_EQ(counts.finished.load(), counts.started.load()) << "a callback still runs after the stop";
    EXPECT_EQ(counts.startedWhileStopping.load(), 0) << "callbacks began while the stop waited";
}

// Looking for a device that does not answer: each look two seconds after
// the end of the last (the loss was one), however often the host speaks; the
// host is told of the loss once. Seen in the emulator's transcript, as what
// reached the device.
TEST_F(CarelessHost, ASilentDeviceIsAskedAgainTwoSecondsAfterTheLastAskingEnded) {
    log.Then([&](const HostEvent& event) {
        if (event.kind == TALVERN_HOST_EVENT_DEVICE_LOST) SpeakMarked(session, "once more", 7);
    });
    Silence();
    ASSERT_EQ(SpeakMarked(session, "words to a device that has gone quiet", 1), TALVERN_HOST_OK);
    ASSERT_EQ(log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, seconds(30)).size(), 1u);
    // A command that changes nothing marks the loss in the transcript.
    emulator.SetReplyDelay(0);
    std::this_thread::sleep_for(seconds(9));
    EXPECT_EQ(log.Count(TALVERN_HOST_EVENT_DEVICE_LOST), 1u);

    // What the session sent after the device went quiet, by when it came.
    std::istringstream transcript(emulator.Transcript());
    std::vector<double> asked;
    double lostAt = 0;
    for (std::string line; std::getline(transcript, line);) {
        std::istringstream fields(line);
        double at = 0;
        std::string event;
        fields >> at >> event;
        if (event == "control") {  // the mark of the loss is the last command
            asked.clear();
            lostAt = at;
        }
        if (event == "index-query" || event == "index-sent" || event == "language-query" || event == "reset") {
            asked.push_back(at);
        }
    }
    // Questions less than 1.5 s apart belong to one look (an Open's two
    // language queries are 1.1 s apart).
    std::vector<std::pair<double, double>> looks;
    for (double at : asked) {
        if (looks.empty() || at - looks.back().second >= 1.5) looks.push_back({at, at});
        looks.back().second = at;
    }
    ASSERT_GE(looks.size(), 2u) << "the session does not look for the device on its own";
    // The mark comes a little after the loss, which the first look follows by 2 s.
    EXPECT_GE(looks[0].first - lostAt, 1.0) << "a look at " << looks[0].first << " s, just after the loss";
    for (size_t i = 1; i < looks.size(); ++i) {
        EXPECT_GE(looks[i].first - looks[i - 1].second, 1.8)
            << "a look at " << looks[i].first << " s, after one that ended at " << looks[i - 1].second << " s";
    }
}

// Whatever the host passed, a failure's message is one line of UTF-8.
TEST_F(CarelessHost, FailureMessagesAreOneLineOfUtf8WhateverTheHostPassed) {
    const std::string port = emulator.PortDescription();
    const std::string device = port.substr(0, port.find(':'));
    struct Case {
        const char* what;
        std::function<int32_t()> call;
    };
    const Case cases[] = {
        {"a voice with a line break", [&] { return talvern_host_set_voice(session, "Jo\nhn"); }},
        {"a language that is not UTF-8", [&] { return talvern_host_set_language(session, "Deu\xfftsch"); }},
        {"a language with a carriage return", [&] { return talvern_host_set_language(session, "de\r\nen"); }},
        {"a sequence's language that is not UTF-8",
         [&] {
             const talvern_host_item item{TALVERN_HOST_ITEM_LANGUAGE, 0, "\xc3("};
             return talvern_host_speak(session, &item, 1);
         }},
        {"a library path with a line break and a stray byte",
         [&] {
             talvern_host_session* none = nullptr;
             return talvern_host_open("no-such\n\xff-driver.library", port.c_str(), nullptr, nullptr, &none);
         }},
        {"a port with a line break and a stray byte",
         [&] {
             talvern_host_session* none = nullptr;
             const std::string path = device + "\n\xfe:9600,n,8,1";
             return talvern_host_open(LibraryUnderTest().c_str(), path.c_str(), nullptr, nullptr, &none);
         }},
        {"a port whose settings have a tab and a stray byte",
         [&] {
             talvern_host_session* none = nullptr;
             const std::string path = device + ":9600,\t\x80,8,1";
             return talvern_host_open(LibraryUnderTest().c_str(), path.c_str(), nullptr, nullptr, &none);
         }},
        {"a device to probe with a line break",
         [&] {
             char found[64];
             return talvern_host_probe_port("no-such\r\n\xc0\xaf.library", "tty\nS9", found, sizeof found);
         }},
    };
    for (const Case& failure : cases) {
        EXPECT_NE(failure.call(), TALVERN_HOST_OK) << failure.what;
        const std::string message = talvern_host_last_error();
        EXPECT_FALSE(message.empty()) << failure.what;
        EXPECT_TRUE(IsOneLineOfUtf8(message)) << failure.what << ": \"" << message << "\"";
    }
}

// A second copy of the driver on a port that this program's session holds:
// the port is held by this program, not by another.
TEST_F(CarelessHost, APortThisProgramHoldsIsNamedAsHeldByIt) {
    const ScratchFolder folder;
    const std::string otherDriver = CopyOfTheDriver(folder);
    talvern_host_session* second = nullptr;
    EXPECT_EQ(talvern_host_open(otherDriver.c_str(), emulator.PortDescription().c_str(), nullptr, nullptr, &second),
              TALVERN_HOST_ERROR_PORT);
    const std::string message = talvern_host_last_error();
    EXPECT_NE(message.find("this program"), std::string::npos) << message;
    EXPECT_EQ(message.find("another program"), std::string::npos) << message;
    EXPECT_EQ(second, nullptr);
}

}  // namespace
}  // namespace e2e
