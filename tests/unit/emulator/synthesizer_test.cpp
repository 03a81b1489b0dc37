#include "synthesizer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace emulator {
namespace {

using namespace std::string_literals;

class SynthesizerTest : public ::testing::Test {
protected:
    SynthesizerTest() : log_(std::tmpfile()), transcript_(log_, false) {
        std::string error;
        defaults_.languages = *ParseLanguageList("U S English,UK English,German", ',', error);
        defaults_.rate = 1;
    }
    ~SynthesizerTest() override { std::fclose(log_); }

    std::string Log() const {
        std::string text;
        std::rewind(log_);
        for (int c; (c = std::fgetc(log_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

    std::FILE* log_;
    Transcript transcript_;
    DeviceSettings defaults_;
};

TEST_F(SynthesizerTest, AnswersTheIndexQueryWithTheMarksStillAhead) {
    Synthesizer synthesizer(defaults_, transcript_);
    synthesizer.Receive("one @I+ two @I+ three @I+ @I?\r\0"s, 0);
    EXPECT_EQ(synthesizer.TakeDueOutput(0), "I30\r");
    synthesizer.Receive("@I?\r\0"s, 0.45);  // "one" and " two" spoken: 7 characters at 16 a second
    EXPECT_EQ(synthesizer.TakeDueOutput(0.45), "I10\r");
    synthesizer.Receive("\x18@I?\r\0"s, 0.46);
    EXPECT_EQ(synthesizer.TakeDueOutput(0.46), "I00\r");
    EXPECT_EQ(synthesizer.Spoken(), "one two");
}

TEST_F(SynthesizerTest, RepliesWaitForTheirDelays) {
    defaults_.replyDelayMs = 100;
    defaults_.baudDelay = 1000;  // 10 ms a byte
    Synthesizer synthesizer(defaults_, transcript_);
    synthesizer.Receive("@I?\r\0"s, 1);
    EXPECT_EQ(synthesizer.TakeDueOutput(1.109), "");
    EXPECT_NEAR(*synthesizer.NextDue(), 1.11, 1e-9);
    EXPECT_EQ(synthesizer.TakeDueOutput(1.125), "I0");
    EXPECT_EQ(synthesizer.TakeDueOutput(1.2), "0\r");
}

TEST_F(SynthesizerTest, ScriptedRepliesReplaceOrWithholdTheAnswers) {
    defaults_.indexReply = *ReplyScript::Parse("none");
    defaults_.languageReply = *ReplyScript::Parse("4c300d");
    Synthesizer synthesizer(defaults_, transcript_);
    synthesizer.Receive("@I+ @I?\r\0@L\r\0"s, 0);
    EXPECT_EQ(synthesizer.TakeDueOutput(0), "L0\r");
}

TEST_F(SynthesizerTest, ResetGoesBackToTheDefaults) {
    Synthesizer synthesizer(defaults_, transcript_);
    synthesizer.Receive("Hello @I+ @W", 0);
    synthesizer.settings().indexReply = *ReplyScript::Parse("none");
    synthesizer.settings().languages.clear();
    synthesizer.SetRate(0, 0);
    synthesizer.Reset();

    EXPECT_EQ(synthesizer.Received(), "");
    EXPECT_TRUE(synthesizer.Idle());
    synthesizer.Receive("3 @I+ @I?\r\0@L\r\0"s, 0);  // "3" is text: the half command was forgotten
    EXPECT_EQ(synthesizer.TakeDueOutput(0), "I10\rL3,C,00001U S Eng00044UK Engl00049German \r");
    EXPECT_EQ(synthesizer.Spoken(), "");  // the rate is 1 again
}

TEST_F(SynthesizerTest, NamesEveryCommandInTheTranscript) {
    defaults_.rate = 0;
    Synthesizer synthesizer(defaults_, transcript_);
    synthesizer.Receive(" @D0 @Q0 \rHi @W3 @FA @A9 @V2 @D1 @I+ \r@=3\r \x1b=Q\x1b=q\x18@X"s, 0);
    EXPECT_EQ(Log(),
              "0.000 reset\n"
              "0.000 text \"Hi\"\n"
              "0.000 speed 3\n"
              "0.000 pitch \"A\"\n"
              "0.000 volume \"9\"\n"
              "0.000 voice 2\n"
              "0.000 voice-option \"D1\"\n"
              "0.000 index-sent pending=1\n"
              "0.000 index-reached pending=0\n"
              "0.000 flush\n"
              "0.000 language 3 name=\"German\"\n"
              "0.000 upper-q\n"
              "0.000 lower-q\n"
              "0.000 stop dropped-marks=0 dropped-characters=0\n"
              "0.000 unknown \"@X\"\n");
}

}  // namespace
}  // namespace emulator
