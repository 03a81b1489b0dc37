// A device that floods the line with junk or answers late: each query reads
// what its limits allow, the newest answer in reach wins, and what is left
// over is read by the next query.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver_fixture.h"
#include "index_mark_log.h"

namespace e2e {
namespace {

using host::Entry;
using namespace std::chrono_literals;

const std::vector<std::string> kDefaultLanguages = {"U S English", "UK English", "German"};
const std::string kReset = " @D0 @Q0 \r";
const std::string kLanguageQuery("@L\r\0", 4);

// Every byte value in turn, zero included, but none of `left_out`.
std::string Junk(size_t length, const std::string& leftOut) {
    std::string junk;
    for (unsigned value = 0; junk.size() < length; value = (value + 1) % 256) {
        if (leftOut.find(static_cast<char>(value)) == std::string::npos) junk += static_cast<char>(value);
    }
    return junk;
}

// Waiting with lastIndex 50: 50 minus 0x12.
const std::string kAnswer = "I21\r";
constexpr int32_t kReported = 50 - 0x12;

class IndexFlood : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        OpenForIndexQueries();
        driver.Speak("\x1b" "50\x1b");
        ReceiveAtLeast(5);
    }

    // Bytes the line holds before the query.
    void Waiting(const std::string& bytes) {
        emulator.Inject(bytes);
        std::this_thread::sleep_for(50ms);
    }
};

struct FloodCase {
    const char* what;
    std::string waiting;  // at most the line's input queue, so all of it waits
    std::vector<int32_t> reported;
};

TEST_F(IndexFlood, OneQueryReadsTheFirstThousandBytes) {
    const FloodCase cases[] = {
        {"junk, then the answer as its last bytes", Junk(996, "I") + kAnswer, {kReported}},
        {"older answers in the junk", "I03\r" + Junk(500, "I") + "I7F\r" + Junk(488, "I") + kAnswer, {kReported}},
        {"the answer just past the first thousand bytes", Junk(1000, "I") + kAnswer, {}},
        {"an I whose digits lie past the first thousand", Junk(998, "I") + kAnswer, {}},
        // The last usable I is followed by "II" or by "JK": no digits, nothing pending.
        {"junk of capital I only", std::string(3000, 'I'), {50}},
        {"junk of every byte value", Junk(3000, ""), {50}},
    };
    for (const FloodCase& row : cases) {
        IndexMarkLog::Values().clear();
        Waiting(row.waiting);
        EXPECT_EQ(driver.QueryIndexPosition(), 0) << row.what;
        EXPECT_EQ(IndexMarkLog::Values(), row.reported) << row.what;
        driver.StopSpeech();  // empties the input queue for the next case
        driver.Speak("\x1b" "50\x1b");
    }
}

// Ten thousand bytes are more than the line holds; the device sends the rest
// as the driver reads. Every query takes at most a thousand, so the answers
// behind the junk are reached only after ten queries have found nothing.
TEST_F(IndexFlood, AFloodIsReadAThousandBytesAtATime) {
    std::string answers;
    for (int i = 0; i < 50; ++i) answers += kAnswer;  // a read that splits one still holds another
    Waiting(Junk(10000, "I") + answers);
    int silentQueries = 0;
    for (int query = 0; query < 60 && IndexMarkLog::Values().empty(); ++query) {
        driver.QueryIndexPosition();
        if (IndexMarkLog::Values().empty()) ++silentQueries;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(IndexMarkLog::Values(), std::vector<int32_t>{kReported});
    EXPECT_GE(silentQueries, 10);
}

// An answer that comes after the query's short read is read by the next one.
TEST_F(IndexFlood, ALateAnswerIsReadByTheNextQuery) {
    emulator.SetIndexReply(ScriptedReply::Bytes(kAnswer));
    emulator.SetReplyDelay(200);
    driver.QueryIndexPosition();
    EXPECT_TRUE(IndexMarkLog::Values().empty());
    std::this_thread::sleep_for(400ms);
    driver.QueryIndexPosition();
    EXPECT_EQ(IndexMarkLog::Values(), std::vector<int32_t>{kReported});
}

// "L", the record count, a byte, the record length, a byte, then the records.
const std::string kUkRecord = "L1 C 00044       ";
const std::string kUkReply = kUkRecord + "\r";

struct LanguageFloodCase {
    const char* what;
    std::string reply;
    int32_t result;
    std::vector<std::string> languages;
};

class LanguageFlood : public DriverTest {};

TEST_F(LanguageFlood, OneQueryReadsTheFirst512Bytes) {
    const LanguageFloodCase cases[] = {
        {"junk only", Junk(3000, ""), 148, {}},
        {"an answer, then junk", kUkReply + Junk(3000, "\r"), 148, {}},
        {"junk, then an answer", Junk(3000, "") + kUkReply, 148, {}},
        {"an answer that ends at byte 512, then junk",
         kUkRecord + Junk(511 - kUkRecord.size(), "\r") + "\r" + Junk(3000, ""), 0, {"UK English"}},
    };
    OpenAndForget();
    for (const LanguageFloodCase& row : cases) {
        emulator.Reset();  // nothing of the last case left on the line
        emulator.SetLanguageReply(ScriptedReply::Bytes(row.reply));
        EXPECT_EQ(driver.Call<Entry::QueryLanguages>(), row.result) << row.what;
        EXPECT_EQ(driver.Languages(), row.languages) << row.what;
    }
}

// The retry's read finds the rest of the first answer waiting and returns at
// once, so Open may end before the device has taken the retry's query.
TEST_F(LanguageFlood, OpenGoesOnWhenBothAnswersAreJunk) {
    emulator.SetLanguageReply(ScriptedReply::Bytes(Junk(3000, "")));
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_TRUE(driver.Languages().empty());
    const std::string sent = kReset + kLanguageQuery + kLanguageQuery;
    EXPECT_EQ(Escaped(ReceiveAtLeast(sent.size())), Escaped(sent));
}

// The first answer comes after the first read has ended; the retry reads it
// (its own answer comes after its read), and so on.
TEST_F(LanguageFlood, ALateAnswerIsReadByTheRetry) {
    emulator.SetReplyDelay(1500);
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    EXPECT_EQ(driver.Languages(), kDefaultLanguages);
    EXPECT_EQ(Escaped(Received()), Escaped(kReset + kLanguageQuery + kLanguageQuery));
    EXPECT_EQ(driver.Call<Entry::QueryLanguages>(), 0);
    EXPECT_EQ(driver.Languages(), kDefaultLanguages);
}

}  // namespace
}  // namespace e2e
