// The device goes away while it speaks: nothing is left to wait for, so every
// operation returns at once, and the library opens the device again once it
// is back.
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "index_mark_log.h"
#include "stopwatch.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Far longer than any of these calls may take with the device gone.
constexpr auto kPrompt = 2s;
// Open asks twice for the languages, each time waiting a second for an
// answer, unless the read fails at once (Wine reads a lost pty as silent).
constexpr auto kSilentOpen = 3s;

struct Operation {
    const char* name;
    std::function<int32_t()> call;
};

class DeviceLoss : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        emulator.SetRate(1);  // real time: the sentence is still being spoken when the line goes
        OpenAndForget();
        FollowIndexMarks();
        driver.Speak("a long sentence that takes many seconds to speak \x1b" "1\x1b and more words \x1b" "2\x1b");
        ASSERT_TRUE(emulator.WaitFor([&] { return emulator.Pending() == 2; }, 2000));
    }

    // Each call returns its usual 0 within the limit.
    void ExpectPrompt(const std::vector<Operation>& operations, std::chrono::milliseconds limit = kPrompt) {
        for (const Operation& operation : operations) {
            int32_t result = -1;
            const auto took = TimeOf([&] { result = operation.call(); });
            std::cout << operation.name << " with the device gone: " << took.count() << " ms\n";
            EXPECT_EQ(result, 0) << operation.name;
            EXPECT_LT(took.count(), limit.count()) << operation.name;
        }
    }

    std::vector<Operation> SpeechOperations() {
        const std::string longText(5000, 'w');  // more than the line's queues hold
        return {
            {"Speak", [this] { return driver.Speak("more \x1b" "3\x1b words"); }},
            {"Speak a long text", [this, longText] { return driver.Speak(longText + "\x1b" "4\x1b"); }},
            {"QueryIndexPosition", [this] { return driver.QueryIndexPosition(); }},
            {"SendUpperQ", [this] { return driver.Call<host::Entry::SendUpperQ>(); }},
            {"StopSpeech", [this] { return driver.StopSpeech(); }},
            {"Speak after StopSpeech", [this] { return driver.Speak("\x1b" "5\x1b"); }},
            {"QueryIndexPosition after StopSpeech", [this] { return driver.QueryIndexPosition(); }},
        };
    }

    // The device back under the same description, and the library using it.
    void ExpectUsableAgain() {
        emulator.Revive();
        emulator.SetRate(0);
        Forget();
        ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
        EXPECT_EQ(driver.Languages(), (std::vector<std::string>{"U S English", "UK English", "German"}));
        Forget();
        driver.Speak("back again");
        EXPECT_EQ(ReceiveAtLeast(10), "back again");
    }
};

TEST_F(DeviceLoss, SpeechOperationsAndCloseReturnAtOnce) {
    emulator.Hangup();
    std::vector<Operation> operations = SpeechOperations();
    operations.push_back({"Close", [this] { return driver.Close(); }});
    ExpectPrompt(operations);
    EXPECT_TRUE(IndexMarkLog::Values().empty()) << "a failed read reports no position";
    ExpectUsableAgain();
}

// The port stays open on the driver's side until Close, so a second Open
// keeps it: it goes on without languages, and only Close lets the next Open
// reach the new device.
TEST_F(DeviceLoss, OpenOnTheLostPortGoesOnWithoutLanguages) {
    emulator.Hangup();
    ExpectPrompt({{"Open", [this] { return driver.Open(emulator.PortDescription()); }}}, kSilentOpen);
    EXPECT_TRUE(driver.Languages().empty());
    ExpectPrompt({{"Close", [this] { return driver.Close(); }}});
    EXPECT_EQ(driver.Open(emulator.PortDescription()), 143) << "the device is not back yet";
    ExpectUsableAgain();
}

}  // namespace
}  // namespace e2e
