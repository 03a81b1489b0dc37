// What a session of the C interface tells its host when the device is not
// what it should be: silent at Open, gone while it speaks, back again. Through
// the exports, with the emulator's control channel to make the device so.
#include <gtest/gtest.h>

#include <chrono>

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

TEST_F(DeviceEvents, ADeviceThatGoesAwayIsReportedAndFoundAgainOnceBack) {
    ASSERT_EQ(Open(), TALVERN_HOST_OK) << talvern_host_last_error();
    emulator.Hangup();
    ASSERT_EQ(SpeakMarked("words that will never be heard", 1), TALVERN_HOST_OK);
    std::vector<HostEvent> events = log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, std::chrono::seconds(20));
    ASSERT_EQ(events.size(), 1u) << "a mark or done of speech the device never had";
    EXPECT_EQ(events[0].kind, TALVERN_HOST_EVENT_DEVICE_LOST);
    EXPECT_FALSE(events[0].message.empty());

    // Speech while it is gone is dropped, and the host told so.
    log.Clear();
    ASSERT_EQ(SpeakMarked("nor these", 3), TALVERN_HOST_OK);
    events = log.WaitFor(TALVERN_HOST_EVENT_DEVICE_LOST, std::chrono::seconds(20));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TALVERN_HOST_EVENT_DEVICE_LOST);

    emulator.Revive();
    log.Clear();
    ASSERT_EQ(SpeakMarked("back again", 2), TALVERN_HOST_OK);
    events = log.WaitFor(TALVERN_HOST_EVENT_DONE, std::chrono::seconds(20));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, TALVERN_HOST_EVENT_MARK);
    EXPECT_EQ(events[0].value, 2u);
    EXPECT_EQ(events[1].kind, TALVERN_HOST_EVENT_DONE);
}

}  // namespace
}  // namespace e2e
