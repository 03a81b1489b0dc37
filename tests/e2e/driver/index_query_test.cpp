// The index query: the synthesizer's count of pending marks, read from the
// reply as the driver reads it, and the last mark reached given to the host.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver_fixture.h"
#include "index_mark_log.h"

namespace e2e {
namespace {

const std::string kQuery("@I?\r\0", 5);

class IndexQuery : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        OpenForIndexQueries();
    }

    // Makes 50 the last mark sent and forgets what went out.
    void SendMarkFifty() {
        driver.Speak("\x1b" "50\x1b");
        ReceiveAtLeast(5);
        Forget();
    }
};

struct ReplyCase {
    std::string reply;  // already waiting when the query is made
    std::vector<int32_t> reported;
};

TEST_F(IndexQuery, TheReplyGivesTheLastMarkReached) {
    const ReplyCase cases[] = {
        {"I03\r", {50 - 0x30}},           // the first digit is the low one
        {"xI3\r", {50 - 3}},              // the carriage return in front is white space
        {"I3\r", {}},                     // fewer than 4 bytes
        {"I10\rI20\r", {50 - 2}},         // the newest answer wins
        {"I21\rxI", {50 - 0x12}},         // an I among the last two bytes is passed over
        {"IZZ\r", {50}},                  // no digits: nothing pending
        {"i03\r", {}},                    // only a capital I counts
        {"I1-\r", {50 + 1}},              // "-1": a sign is taken
        {"Ia0\r", {50 - 0x0a}},           // either case
        {"junk", {}},
    };
    for (const ReplyCase& row : cases) {
        SendMarkFifty();
        IndexMarkLog::Values().clear();
        emulator.Inject(row.reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the bytes reach the port
        EXPECT_EQ(driver.QueryIndexPosition(), 0);
        EXPECT_EQ(IndexMarkLog::Values(), row.reported) << Escaped(row.reply);
        // The waiting reply lets the query return before the device has taken it.
        EXPECT_EQ(Escaped(ReceiveAtLeast(kQuery.size())), Escaped(kQuery)) << Escaped(row.reply);
        driver.StopSpeech();  // empties the input queue for the next case
        ReceiveAtLeast(1);
    }
}

TEST_F(IndexQuery, WithoutACallbackTheQueryIsStillSent) {
    SendMarkFifty();
    driver.SetIndexCallback(nullptr, 0);
    emulator.Inject("I20\r");
    driver.QueryIndexPosition();
    EXPECT_EQ(Escaped(ReceiveAtLeast(kQuery.size())), Escaped(kQuery));
}

TEST_F(IndexQuery, NothingIsAskedBeforeAMarkOrAfterClose) {
    driver.QueryIndexPosition();
    SendMarkFifty();
    driver.Close();
    driver.QueryIndexPosition();
    EXPECT_EQ(Received(), "");
    EXPECT_TRUE(IndexMarkLog::Values().empty());
}

#ifdef _WIN32
#define STDCALL __stdcall
#else
#define STDCALL
#endif

// A callback of each Win32 convention; the stdcall one pops its own
// arguments, the common form of Win32 callbacks.
int32_t CdeclRecord(int32_t userValue, int32_t indexNumber) { return IndexMarkLog::Record(userValue, indexNumber); }
int32_t STDCALL StdcallRecord(int32_t userValue, int32_t indexNumber) {
    return IndexMarkLog::Record(userValue, indexNumber);
}

TEST_F(IndexQuery, TheCallbackMayFollowEitherConvention) {
    const host::IndexCallback callbacks[] = {&CdeclRecord, reinterpret_cast<host::IndexCallback>(&StdcallRecord)};
    for (host::IndexCallback callback : callbacks) {
        driver.SetIndexCallback(callback, IndexMarkLog::kUserValue);
        IndexMarkLog::Values().clear();
        // Several queries in a row: a stack left out of place would not survive them.
        for (int32_t pending = 1; pending <= 3; ++pending) {
            SendMarkFifty();
            emulator.Inject("I" + std::to_string(pending) + "0\r");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(driver.QueryIndexPosition(), 0);
            driver.StopSpeech();
            ReceiveAtLeast(1);
        }
        EXPECT_EQ(IndexMarkLog::Values(), (std::vector<int32_t>{49, 48, 47}));
    }
}

// With the synthesizer speaking in real time, the reported positions climb
// to the last mark and never go back.
TEST_F(IndexQuery, PositionsClimbToTheLastMarkWhileSpeaking) {
    emulator.SetIndexReply(ScriptedReply::Automatic());
    emulator.SetRate(0.05);
    std::string text;
    for (int mark = 1; mark <= 20; ++mark) text += "two words \x1b" + std::to_string(mark) + "\x1b";
    driver.Speak(text);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           (IndexMarkLog::Values().empty() || IndexMarkLog::Values().back() != 20)) {
        driver.QueryIndexPosition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<int32_t>& seen = IndexMarkLog::Values();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 20);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]) << "at report " << i;
    EXPECT_GT(seen.size(), 2u) << "the speech should be followed, not only seen at its end";
}

TEST_F(IndexQuery, StopSpeechSilencesTheSynthesizerAtOnce) {
    emulator.SetIndexReply(ScriptedReply::Automatic());
    emulator.SetRate(1);
    driver.Speak("a long sentence that takes many seconds to speak \x1b" "1\x1b and more \x1b" "2\x1b");
    ASSERT_TRUE(emulator.WaitFor([&] { return emulator.Pending() == 2; }, 2000));
    driver.StopSpeech();
    EXPECT_TRUE(emulator.WaitIdle(1000));
    EXPECT_EQ(emulator.Pending(), 0);
    Forget();
    driver.QueryIndexPosition();  // lastIndex is 0 again: nothing to ask
    EXPECT_EQ(Received(), "");
}

}  // namespace
}  // namespace e2e
