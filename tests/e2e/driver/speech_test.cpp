// The speech stream as the synthesizer receives it: index marks rewritten,
// every byte through the character table, one write per text.
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "index_mark_log.h"

namespace e2e {
namespace {

using host::Entry;

const std::string kMark = " @I+ ";

class Speech : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // Index replies wait before each query: the query reads only until
        // the tick count moves on, which may be almost at once.
        OpenForIndexQueries();
    }

    // The last mark the driver passed on, as the index query reports it with
    // nothing pending; 0 when the driver has none (and asks nothing).
    int32_t LastIndex() {
        const std::vector<int32_t> reported = PositionWithNothingPending();
        return reported.empty() ? 0 : reported.back();
    }

    // Speaks, waits for the bytes and forgets them.
    std::string SpeakAndReceive(const std::string& text, size_t expectedBytes) {
        driver.Speak(text);
        const std::string bytes = ReceiveAtLeast(expectedBytes);
        Forget();
        return bytes;
    }
};

struct SpeechCase {
    std::string text;
    std::string sent;
    int32_t lastIndex;
};

TEST_F(Speech, MarksAreRewrittenAndTheLastOneKept) {
    const SpeechCase cases[] = {
        {"no marks, @W3 left alone", "no marks, @W3 left alone", 0},
        {"one \x1b" "12\x1b two", "one " + kMark + " two", 12},
        {"end \x1b" "7", "end " + kMark, 7},
        {"\x1b", kMark, 0},
        {"\x1b\x1b", kMark, 0},
        {"a\x1bxyz\x1b" "b", "a" + kMark + "b", 0},
        {"\x1b-5\x1b", kMark, -5},
        {"\x1b" "3\x1bx\x1b" "4\x1b", kMark + "x" + kMark, 4},
        {"\x1b \t+42 and words\x1b.", kMark + ".", 42},
        {std::string(7, '\x1b'), kMark + kMark + kMark + kMark, 0},
        // Texts of a few words, which go through a word at a time.
        {"Good\x1b" "1\x1b morning.\x1b" "22\x1b This\x1b\x1b is\x1b" "4\x1b the end",
         "Good" + kMark + " morning." + kMark + " This" + kMark + " is" + kMark + " the end", 4},
        {"a longer sentence\x1b" "123456789012 not closed for a while\x1b" "ab",
         "a longer sentence" + kMark + "ab", 2147483647},
        {"several words then\x1b" "8", "several words then" + kMark, 8},
        // Marks close enough that one look finds the next: at the last place
        // it sees, with nothing between, and one place past what it sees.
        {"\x1b" "1\x1b a dozen more\x1b" "2\x1b\x1b" "3\x1b" "fourteen bytes\x1b" "4\x1b and then the text goes on",
         kMark + " a dozen more" + kMark + kMark + "fourteen bytes" + kMark + " and then the text goes on", 4},
        // Runs of a word and of a word and one byte, that byte looked up.
        {"\x1b" "10\x1b" "an eight\x1b" "11\x1b and caf\xe9\x1b" "12\x1b words to the end of it",
         kMark + "an eight" + kMark + " and caf\x82" + kMark + " words to the end of it", 12},
        {"caf\xe9", "caf\x82", 0},  // through the character table: e acute in the OEM code page
    };
    for (const SpeechCase& row : cases) {
        Forget();
        driver.StopSpeech();
        ReceiveAtLeast(1);
        Forget();
        EXPECT_EQ(Escaped(SpeakAndReceive(row.text, row.sent.size())), Escaped(row.sent)) << Escaped(row.text);
        EXPECT_EQ(LastIndex(), row.lastIndex) << Escaped(row.text);
    }
}

TEST_F(Speech, AnEmptyTextSendsNothingAndKeepsTheLastMark) {
    SpeakAndReceive("\x1b" "9\x1b", kMark.size());
    driver.Speak("");
    EXPECT_EQ(LastIndex(), 9);
    EXPECT_EQ(Escaped(Received()), Escaped(std::string("@I?\r\0", 5)));
}

TEST_F(Speech, ALongTextGoesOutInOneWrite) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "word \x1b" + std::to_string(i) + "\x1b ";
    std::string expected;
    for (int i = 1; i <= 300; ++i) expected += "word " + kMark + " ";
    EXPECT_EQ(SpeakAndReceive(text, expected.size()), expected);
    EXPECT_EQ(LastIndex(), 300);
}

TEST_F(Speech, StopSpeechSendsCanAndForgetsTheLastMark) {
    SpeakAndReceive("\x1b" "5\x1b", kMark.size());
    driver.StopSpeech();
    EXPECT_EQ(Escaped(ReceiveAtLeast(1)), "\\x18");
    Forget();
    // With no mark left, the index query asks nothing.
    driver.QueryIndexPosition();
    EXPECT_EQ(Received(), "");
    EXPECT_TRUE(IndexMarkLog::Values().empty());
}

TEST_F(Speech, UpperAndLowerQGoOutUnchanged) {
    driver.Call<Entry::SendUpperQ>();
    driver.Call<Entry::SendLowerQ>();
    EXPECT_EQ(Escaped(ReceiveAtLeast(6)), "\\x1b=Q\\x1b=q");
}

}  // namespace
}  // namespace e2e
