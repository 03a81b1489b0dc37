// The emulator program itself: a real pty, a real control connection, and a
// port opened the way a serial driver opens it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "emulator_client.h"
#include "running_emulator.h"

namespace {

using namespace std::string_literals;
using emulator_test::Port;
using emulator_test::RunningEmulator;

std::string LinkTarget(const std::string& link) {
    char target[256] = {};
    return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
}

class EmulatorProcess : public ::testing::Test {
protected:
    RunningEmulator emulator_;
    e2e::EmulatorClient control_;
};

TEST_F(EmulatorProcess, AnnouncesItsTerminalAndControlAddress) {
    EXPECT_EQ(emulator_.firstLine().rfind("/dev/pts/", 0), 0u) << emulator_.firstLine();
    EXPECT_EQ(LinkTarget(emulator_.link()) + "\n", emulator_.firstLine());
    EXPECT_EQ(emulator_.secondLine().rfind("control 127.0.0.1:", 0), 0u) << emulator_.secondLine();
}

TEST_F(EmulatorProcess, EndsCleanlyOnSigterm) {
    int status = emulator_.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(LinkTarget(emulator_.link()), "");
    EXPECT_NE(emulator_.Transcript().find("\"event\":\"exit\""), std::string::npos);
}

TEST_F(EmulatorProcess, AnswersTheDriverOnItsPort) {
    Port port(emulator_.link());
    ASSERT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write(" @D0 @Q0 \r@L\r\0"s));
    EXPECT_EQ(port.Read(42), "L3,C,00001U S Eng00044UK Engl00049German \r");
    ASSERT_TRUE(port.Write("Hello @I+ world \r"));
    EXPECT_EQ(control_.Received(), " @D0 @Q0 \r@L\r\0Hello @I+ world \r"s);
    EXPECT_EQ(control_.Spoken(), "Hello world");
    EXPECT_EQ(control_.Pending(), 0);
    EXPECT_TRUE(control_.Idle());

    control_.Inject("late\r");
    EXPECT_EQ(port.Read(5), "late\r");
}

TEST_F(EmulatorProcess, IndexMarksStayPendingWhileItSpeaks) {
    control_.SetRate(0.2);  // 80 characters a second
    Port port(emulator_.link());
    ASSERT_TRUE(port.Write("A sentence of some length. @I+ And more. @I+ @I?\r\0"s));
    EXPECT_EQ(port.Read(4), "I20\r");
    EXPECT_EQ(control_.Pending(), 2);
    EXPECT_FALSE(control_.Idle());
    EXPECT_TRUE(control_.WaitIdle(10000));
    EXPECT_EQ(control_.Pending(), 0);
}

TEST_F(EmulatorProcess, PlaysTheRepliesTestsScript) {
    Port port(emulator_.link());
    control_.SetIndexReply(e2e::ScriptedReply::Bytes("I3\r"));
    control_.SetLanguages({"Welsh"});
    ASSERT_TRUE(port.Write("@I?\r\0@L\r\0"s));
    EXPECT_EQ(port.Read(21), "I3\rL1,C,10044Welsh  \r");

    control_.SetIndexReply(e2e::ScriptedReply::Withheld());
    control_.SetLanguageReply(e2e::ScriptedReply::Withheld());
    ASSERT_TRUE(port.Write("@I?\r\0@L\r\0"s));
    control_.Inject("!");  // the first byte to arrive, since nothing answered
    EXPECT_EQ(port.Read(1), "!");

    control_.SetReplyDelay(50);
    control_.SetIndexReply(e2e::ScriptedReply::Automatic());
    ASSERT_TRUE(port.Write("@I?\r\0"s));
    EXPECT_EQ(port.Read(4), "I00\r");
}

TEST_F(EmulatorProcess, ReportsTheLineTheDriverSet) {
    Port port(emulator_.link());
    termios settings{};
    ASSERT_EQ(tcgetattr(port.fd(), &settings), 0);
    cfsetspeed(&settings, B19200);
    settings.c_cflag |= CSTOPB | CRTSCTS;
    ASSERT_EQ(tcsetattr(port.fd(), TCSANOW, &settings), 0);
    EXPECT_EQ(control_.Line(), "19200,n,8,2,1");
}

TEST_F(EmulatorProcess, HangsUpAndRevives) {
    Port before(emulator_.link());
    control_.Hangup();
    EXPECT_FALSE(before.Write("x"));
    EXPECT_EQ(LinkTarget(emulator_.link()), "");
    EXPECT_THROW(control_.Line(), e2e::EmulatorError);

    control_.Revive();
    Port after(emulator_.link());
    ASSERT_TRUE(after.IsOpen());
    ASSERT_TRUE(after.Write("@I?\r\0"s));
    EXPECT_EQ(after.Read(4), "I00\r");
}

TEST_F(EmulatorProcess, ResetLeavesNothingBehind) {
    Port port(emulator_.link());
    ASSERT_TRUE(port.Write("forgotten"));
    control_.Inject("stale");
    control_.Hangup();
    control_.Reset();  // and the line works again

    Port again(emulator_.link());
    ASSERT_TRUE(again.Write("@I?\r\0"s));
    EXPECT_EQ(again.Read(4), "I00\r");
    EXPECT_EQ(control_.Received(), "@I?\r\0"s);

    control_.Inject("stale");
    control_.Reset();
    ASSERT_TRUE(again.Write("@I?\r\0"s));
    EXPECT_EQ(again.Read(4), "I00\r");
}

TEST_F(EmulatorProcess, TranscriptNotesOpenPurgeAndClose) {
    {
        Port port(emulator_.link());
        ASSERT_TRUE(port.Write("Hi"));
        tcflush(port.fd(), TCIOFLUSH);
    }
    std::string transcript;
    control_.WaitFor([&] { return (transcript = emulator_.Transcript()).find("\"close\"") != std::string::npos; },
                     5000);
    size_t open = transcript.find("\"event\":\"open\"");
    size_t purge = transcript.find("\"event\":\"purge\",\"input\":1,\"output\":1");
    size_t close = transcript.find("\"event\":\"close\"");
    EXPECT_LT(open, purge) << transcript;
    EXPECT_LT(purge, close) << transcript;
    EXPECT_NE(close, std::string::npos) << transcript;
}

// At 1200 baud a byte takes 8.3 ms to arrive: a purge right after a long
// write catches most of it on the line, as on a real port.
TEST(PacedEmulator, PurgeDropsWhatTheLineHasNotDelivered) {
    RunningEmulator emulator({"--rate", "0", "--line-baud", "1200"});
    e2e::EmulatorClient control;
    Port port(emulator.link());
    const std::string text(200, 'x');
    ASSERT_TRUE(port.Write(text));
    // A pty's purge drops only what the emulator has not read yet; bytes it
    // has read but not taken are the paced line's to drop.
    for (int i = 0; i < 200 && control.Received().empty(); ++i) usleep(1000);
    tcflush(port.fd(), TCOFLUSH);
    ASSERT_TRUE(port.Write("@I?\r\0"s));
    EXPECT_EQ(port.Read(4), "I00\r");  // it also comes back at the line's pace

    const std::string received = control.Received();
    ASSERT_GE(received.size(), 5u);
    EXPECT_EQ(received.substr(received.size() - 5), "@I?\r\0"s);
    EXPECT_LT(received.size(), text.size()) << "nothing was dropped";
    EXPECT_NE(emulator.Transcript().find("\"event\":\"purge\",\"input\":0,\"output\":1,\"dropped\":"),
              std::string::npos)
        << emulator.Transcript();
}

TEST_F(EmulatorProcess, RejectsBadCommands) {
    for (const char* command : {"bogus", "inject 4", "index-reply maybe", "languages Klingon", "rate -1", "rate x"}) {
        EXPECT_THROW(control_.Command(command), e2e::EmulatorError) << command;
    }
}

}  // namespace
