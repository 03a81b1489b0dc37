// What a session of the C interface tells its host when the device is not
// what it should be: silent at Open, gone while it speaks, back again. Through
// the exports, with the emulator's control channel to make the device so.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "emulator_client.h"
#include "host_events.h"
#include "library_under_test.h"
#include "talvern_host.h"

namespace e2e {
namespace {

class DeviceEvents : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(talvern_host_close(session), TALVERN_HOST_OK); }

    int32_t Open() {
        return talvern_host_open(LibraryUnderTest().c_str(), emulator.PortDescription().c_str(), EventLog::Record,
                                 &log, &session);
    }

    int32_t SpeakMarked(const char* text, uint32_t mark) {
        const talvern_host_item items[] = {{TALVERN_HOST_ITEM_TEXT, 0, text}, {TALVERN_HOST_ITEM_MARK, mark, nullptr}};
        return talvern_host_speak(session, items, 2);
    }

    EmulatorClient emulator;
    EventLog log;
    talvern_host_session* session = nullptr;
};

TEST_F(DeviceEvents, ASilentDeviceIsNoSynthesizer) {
    emulator.SetLanguageReply(ScriptedReply::Withheld());
    EXPECT_EQ(Open(), TALVERN_HOST_ERROR_NO_SYNTHESIZER);
    EXPECT_NE(std::string(talvern_host_last_error()).find("nothing answered"), std::string::npos)
        << talvern_host_last_error();
    EXPECT_EQ(session, nullptr);
}

// The events as one line each, "lost", "back", "mark 3", "done", with the
// message where the event has one.
std::vector<std::string> Said(const std::vector<HostEvent>& events) {
    std::vector<std::string> said;
    for (const HostEvent& event : events) {
        switch (event.kind) {
            case TALVERN_HOST_EVENT_MARK: said.push_back("mark " + std::to_string(event.value)); break;
            case TALVERN_HOST_EVENT_DONE: said.push_back(event.message.empty() ? "done" : "done: why"); break;
            case TALVERN_HOST_EVENT_DEVICE_LOST: said.push_back(event.message.empty() ? "lost: no why" : "lost"); break;
            case TALVERN_HOST_EVENT_DEVICE_BACK: said.push_back("back " + event.message); break;
            default: said.push_back("kind " + std::to_string(event.kind));
        }
    }
    return said;
}

// Speech given before and after the device went away is held, and spoken
// once it is back, with no more asked of the host: told of the loss once,
// however often the host speaks meanwhile, and of the return once.
TEST_F(DeviceEvents, SpeechGivenWhileTheDeviceIsGoneIsSpokenOnceItIsBack) {
    ASSERT_EQ(Open(), TALVERN_HOST_OK) << talvern_host_last_error();
    bool spokeAgain = false;
    log.Then([&](const HostEvent& event) {
        if (event.kind != TALVERN_HOST_EVENT_DEVICE_LOST) return;
        SpeakMarked(spokeAgain ? "and again" : "said again when told of the loss", spokeAgain ? 99 : 9);
        spokeAgain = true;
    });
    emulator.Hangup();
    ASSERT_EQ(SpeakMarked("words for a device that has gone", 1), TALVERN_HOST_OK);
    ASSERT_EQ(log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, std::chrono::seconds(20)).size(), 1u)
        << "a mark or done of speech the device never had";
    ASSERT_EQ(SpeakMarked("and words given after", 2), TALVERN_HOST_OK);
    // Long enough for a session that looks every 2 s to look twice.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    emulator.Revive();
    const std::vector<HostEvent> events = log.WaitFor(TALVERN_HOST_EVENT_DONE, std::chrono::seconds(30));
    const std::string port = emulator.PortDescription();
    EXPECT_EQ(Said(events), (std::vector<std::string>{"lost", "back " + port, "mark 1", "mark 9", "mark 2", "done"}));
}

// A stop drops held speech like any other: nothing of it comes once the
// device is back.
TEST_F(DeviceEvents, AStopDropsHeldSpeech) {
    ASSERT_EQ(Open(), TALVERN_HOST_OK) << talvern_host_last_error();
    emulator.Hangup();
    ASSERT_EQ(SpeakMarked("words for a device that has gone", 1), TALVERN_HOST_OK);
    ASSERT_EQ(log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, std::chrono::seconds(20)).size(), 1u);
    ASSERT_EQ(talvern_host_stop(session), TALVERN_HOST_OK);
    emulator.Revive();
    log.WaitFor(TALVERN_HOST_EVENT_DEVICE_BACK, std::chrono::seconds(30));
    ASSERT_EQ(log.Count(TALVERN_HOST_EVENT_DEVICE_BACK), 1u);
    ASSERT_EQ(SpeakMarked("new words", 5), TALVERN_HOST_OK);
    const std::vector<HostEvent> events = log.WaitFor(TALVERN_HOST_EVENT_DONE, std::chrono::seconds(30));
    EXPECT_EQ(Said(events),
              (std::vector<std::string>{"lost", "back " + emulator.PortDescription(), "mark 5", "done"}));
}

// A device that answers but speaks no further: the sequence is abandoned
// and reported as if spoken, its marks in order, then done with why; what
// follows is spoken.
TEST_F(DeviceEvents, AStalledSequenceEndsWithItsMarksThenDoneSayingWhy) {
    ASSERT_EQ(Open(), TALVERN_HOST_OK) << talvern_host_last_error();
    emulator.SetRate(100000);  // it takes a day a word
    const talvern_host_item items[] = {{TALVERN_HOST_ITEM_MARK, 1, nullptr},
                                       {TALVERN_HOST_ITEM_TEXT, 0, "words the device does not get through"},
                                       {TALVERN_HOST_ITEM_MARK, 2, nullptr},
                                       {TALVERN_HOST_ITEM_TEXT, 0, "nor these"},
                                       {TALVERN_HOST_ITEM_MARK, 3, nullptr}};
    ASSERT_EQ(talvern_host_speak(session, items, 5), TALVERN_HOST_OK);
    std::vector<HostEvent> events = log.WaitFor(TALVERN_HOST_EVENT_DONE, std::chrono::seconds(60));
    EXPECT_EQ(Said(events), (std::vector<std::string>{"mark 1", "mark 2", "mark 3", "done: why"}));

    log.Clear();
    emulator.SetRate(0.05);
    ASSERT_EQ(SpeakMarked("the device speaks again", 4), TALVERN_HOST_OK);
    events = log.WaitFor(TALVERN_HOST_EVENT_DONE, std::chrono::seconds(30));
    EXPECT_EQ(Said(events), (std::vector<std::string>{"mark 4", "done"}));
}

}  // namespace
}  // namespace e2e
