// The talvern program as a user runs it, against the emulator: what it sends,
// what it shows, and how it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emulator_client.h"
#include "escaped.h"
#include "host_path.h"
#include "program_run.h"

#ifndef _WIN32
#include <chrono>
#include <csignal>
#include <thread>
#endif

namespace cli_test {
namespace {

const std::string kMark = " @I+ ";
const std::string kIndexQuery("@I?\r\0", 5);
const std::string kLanguageQuery("@L\r\0", 4);

// What the program sent after Open's reset and language queries, without
// the position queries interleaved with it.
std::string SpeechSent(std::string received) {
    const size_t afterQueries = received.rfind(kLanguageQuery);
    received.erase(0, afterQueries == std::string::npos ? 0 : afterQueries + kLanguageQuery.size());
    for (size_t at; (at = received.find(kIndexQuery)) != std::string::npos;) received.erase(at, kIndexQuery.size());
    return received;
}

std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return std::string();
    const size_t newline = text.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end - start + 1);
}

#ifdef _WIN32
const std::string kLibraryName = "talvern.dll";
#else
const std::string kLibraryName = "libtalvern.so";
#endif

class Talvern : public ::testing::Test {
protected:
    void SetUp() override { emulator.Reset(); }

    RunResult Talk(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--port", emulator.PortDescription()});
        return RunProgram(program, arguments);
    }

    e2e::EmulatorClient emulator;
    const std::string program = ProgramBesideTest("talvern");
};

// Two clauses: the first ends at the first comma once it holds the
// driver's ten words at least.
const std::string kText = "One two three four five six seven eight nine ten, eleven twelve. Thirteen fourteen.";
// The stop that silences whatever an earlier host left the device saying;
// Susan, speed 7, her own pitch and volume, then German, the emulator's
// third language, and the blanks the driver sends after a language change.
const std::string kSettings = "\x18 @V4 @D0 @Q0  @W7  @FB  @A9 \r@=3\r" + std::string(102, ' ');

struct SayCase {
    const char* marks;
    std::string sent;
    std::string lastProgress;
};

TEST_F(Talvern, SayReachesTheLastMarkAndSendsExactlyTheTextAndItsCommands) {
    const SayCase cases[] = {
        {"word",
         kSettings + "One" + kMark + " two" + kMark + " three" + kMark + " four" + kMark + " five" + kMark + " six" +
             kMark + " seven" + kMark + " eight" + kMark + " nine" + kMark + " ten," + kMark + "\r" + "eleven" + kMark +
             " twelve." + kMark + " Thirteen" + kMark + " fourteen." + kMark + "\r",
         "14/14 words"},
        {"sentence",
         kSettings + "One two three four five six seven eight nine ten," + kMark + "\r" + "eleven twelve." + kMark +
             " Thirteen fourteen." + kMark + "\r",
         "14/14 words"},
        {"none",
         kSettings + "One two three four five six seven eight nine ten,\r" + "eleven twelve. Thirteen fourteen.\r",
         "speaking without index marks (--marks none): no progress to show"},
    };
    for (const SayCase& row : cases) {
        SCOPED_TRACE(row.marks);
        emulator.Reset();
        const RunResult result =
            Talk({"say", "--voice", "su", "--speed", "7", "--language", "german", "--marks", row.marks, kText});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(LastLine(result.out), row.lastProgress) << result.out;
        // Without marks the program does not wait for the device.
        std::string sent;
        emulator.WaitFor([&] { return (sent = SpeechSent(emulator.Received())).size() >= row.sent.size(); }, 2000);
        EXPECT_EQ(Escaped(sent), Escaped(row.sent));
        ASSERT_TRUE(emulator.WaitIdle(5000));
        EXPECT_EQ(emulator.Spoken(), kText);
        EXPECT_EQ(emulator.Pending(), 0);
    }
}

// Text that would reconfigure the device if it reached it as it is: "@"
// commands, ESC (an index mark of its own), CAN (a stop), other control
// characters. None of them reaches the device from a text, unless the user
// asks for the device's commands to pass; control characters never do.
struct HostileCase {
    std::string text;
    std::vector<std::string> options;
    std::string sent;  // the text as the device got it, marks and flushes left out
};

TEST_F(Talvern, SayNeverSendsTheDeviceACommandThatTheTextCarried) {
    const HostileCase cases[] = {
        {"Text: mail bob@W9 or @V4 here", {}, "Text: mail bob W9 or  V4 here"},
        {"Text: three @A0 four", {}, "Text: three  A0 four"},
        {"Text: @@@I? x@", {}, "Text:  I? x "},
        {std::string("Text: esc" "12" "can" "bell" "del" "end"), {},
         "Text: esc 12 can bell del end"},
        {"Text: fast @W9 now", {"--device-commands"}, "Text: fast @W9 now"},
        {std::string("Text: stop" "here"), {"--device-commands"}, "Text: stop here"},
    };
    for (const HostileCase& row : cases) {
        SCOPED_TRACE(Escaped(row.text));
        emulator.Reset();
        std::vector<std::string> arguments{"say", "--marks", "sentence"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back(row.text);
        const RunResult result = Talk(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(emulator.WaitIdle(5000));
        std::string sent = SpeechSent(emulator.Received());
        sent.erase(0, sent.find("Text:"));
        for (const std::string& driverOwn : {kMark, std::string("\r")}) {
            for (size_t at; (at = sent.find(driverOwn)) != std::string::npos;) sent.erase(at, driverOwn.size());
        }
        EXPECT_EQ(Escaped(sent), Escaped(row.sent));
    }
}

TEST_F(Talvern, VoicesAndLanguagesComeFromTheSynthesizer) {
    emulator.SetLanguages({"French", "Italian"});
    const RunResult languages = Talk({"languages"});
    EXPECT_EQ(languages.exitCode, 0) << languages.err;
    EXPECT_EQ(languages.out, "French\nItalian\n");

    const RunResult voices = Talk({"voices"});
    EXPECT_EQ(voices.exitCode, 0) << voices.err;
    EXPECT_EQ(voices.out,
              "voice       speed   volume  pitch\n"
              "John        5       9       8\n"
              "Henry       5       9       6\n"
              "Sidney      5       9       9\n"
              "Susan       5       9       11\n"
              "Carol       5       9       10\n"
              "Laura       5       9       12\n");
}

TEST_F(Talvern, InfoShowsTheLibraryItsSettingsFileAndTheValuesInForce) {
    const RunResult result = Talk({"info"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string library = BesideTest(kLibraryName);
    const std::string expected[] = {
        "library             " + library + "\n",
        "interface version   0x03200000\n",
        "synthesizer         TALVERN\n",
        "settings file       " + library.substr(0, library.rfind('.')) + ".TVS  (",
        "speed               5  (1 to 9, step 1)\n",
        "pitch               8  (0 to 15, step 1)\n",
        "volume              9  (0 to 15, step 1)\n",
        "WordsCapacity       100\n",
        "voices              John, Henry, Sidney, Susan, Carol, Laura\n",
        "languages           U S English, UK English, German\n",
    };
    for (const std::string& line : expected) EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
}

struct CheckCase {
    const char* file;
    int exitCode;
    std::string firstLine;  // after the file's path
};

TEST_F(Talvern, CheckSettingsReportsByLineAndTellsByItsExitCode) {
    const CheckCase cases[] = {
        {"clean.TVS", 0, ": reads as written"},
        {"unknown-key.TVS", 1, ":3: unknown key WordCapacity in [General]: the driver never reads it"},
    };
    for (const CheckCase& row : cases) {
        const std::string path = HostPath(std::string(TALVERN_CLI_SETTINGS_DIR) + "/" + row.file);
        const RunResult result = RunProgram(program, {"check-settings", path});
        EXPECT_EQ(result.exitCode, row.exitCode) << row.file << result.err;
        EXPECT_EQ(result.out, path + row.firstLine + "\n");
    }
}

#ifdef _WIN32
const std::string kMissingPort = "COM8:9600,n,8,1";
#else
const std::string kMissingPort = "/dev/talvern-missing:9600,n,8,1";
#endif

struct FailureCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
};

TEST_F(Talvern, EachFailureIsOneLineWithItsOwnExitCode) {
    const FailureCase cases[] = {
        {{"--port", kMissingPort, "voices"}, 5, "talvern: cannot open the port \"" + kMissingPort + "\": "},
        {{"--library", "no-such-library", "voices"}, 4, "talvern: cannot use the driver library: "},
        {{"--port", emulator.PortDescription(), "say", "--voice", "Zed", "hi"},
         6,
         "talvern: unknown voice \"Zed\": the synthesizer has John, Henry, Sidney, Susan, Carol, Laura"},
        {{"--port", emulator.PortDescription(), "say", "--language", "Klingon", "hi"},
         6,
         "talvern: unknown language \"Klingon\": the synthesizer has U S English, UK English, German"},
        {{"--port", emulator.PortDescription(), "say", "--speed", "10", "hi"},
         3,
         "talvern: --speed 10 is outside the synthesizer's range, 1 to 9"},
        {{"say", "--pitch", "high", "hi"}, 3, "talvern: "},
        {{"say", "--marks", "2", "hi"}, 2, "talvern: --marks: "},
        {{"--port", emulator.PortDescription(), "say"}, 2, "talvern: nothing to say"},
        {{"check-settings", HostPath(TALVERN_CLI_SETTINGS_DIR)},
         9,
         "talvern: " + HostPath(TALVERN_CLI_SETTINGS_DIR) + " is not a settings file: it is not a regular file"},
    };
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.message);
        const RunResult result = RunProgram(program, row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode);
        EXPECT_EQ(result.err.rfind(row.message, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    // Nothing was spoken for any of them.
    EXPECT_EQ(emulator.Spoken(), "");
}

TEST_F(Talvern, ASynthesizerThatStopsReportingProgressTimesOutAndIsStopped) {
    emulator.SetIndexReply(e2e::ScriptedReply::Withheld());
    const RunResult result = Talk({"say", "Nobody answers."});
    EXPECT_EQ(result.exitCode, 8);
    EXPECT_EQ(result.err.rfind("talvern: the synthesizer stopped reporting progress after 0 of 2 words: check ", 0), 0u)
        << result.err;
    EXPECT_TRUE(emulator.WaitIdle(1000));
    const std::string received = emulator.Received();
    EXPECT_EQ(received.back(), '\x18') << Escaped(received);
}

// The emulator's log, beside the file that tells the tests where it is.
std::string EmulatorLog() {
    const std::string info = std::getenv("TALVERN_EMULATOR_INFO");
    std::ifstream log(HostPath(info.substr(0, info.find_last_of('/')) + "/transcript.log"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// The largest number of index marks the emulator held at once in this
// part of its log.
int MostMarksPending(const std::string& log) {
    const std::string sent = " index-sent pending=";
    int most = 0;
    for (size_t at = log.find(sent); at != std::string::npos; at = log.find(sent, at + 1)) {
        most = std::max(most, std::atoi(log.c_str() + at + sent.size()));
    }
    return most;
}

TEST_F(Talvern, ALongTextIsFedInClausesWithinTheDevicesCapacity) {
    std::string text;
    for (int sentence = 0; sentence < 60; ++sentence) text += "Words go out a clause at a time. ";
    text.pop_back();
    const size_t logBefore = EmulatorLog().size();
    const RunResult result = Talk({"say", text});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LastLine(result.out), "480/480 words");
    ASSERT_TRUE(emulator.WaitIdle(5000));
    EXPECT_EQ(emulator.Spoken(), text);
    // WordsCapacity is 100 without a settings file, and a word per mark.
    const int most = MostMarksPending(EmulatorLog().substr(logBefore));
    EXPECT_GT(most, 50);
    EXPECT_LE(most, 100);
}

// A file that is not text, or cannot be read, is refused before anything
// is spoken: one line and 9, never an abort.
TEST_F(Talvern, InputThatIsNotTextIsRefusedWith9) {
    const std::filesystem::path folder = TemporaryPath("not-text");
    std::filesystem::create_directories(folder);
    const std::string zeroByte = (folder / "zero-byte.txt").string();
    {
        std::ofstream file(zeroByte, std::ios::binary);
        file << std::string("Some text\0and", 14);
    }
    const std::string port = emulator.PortDescription();
    const FailureCase cases[] = {
        {{"--port", port, "say", "--file", zeroByte}, 9, "talvern: " + zeroByte + " is not a text file: a zero byte at byte 10"},
        {{"--port", port, "say", "--file", folder.string()}, 9, "talvern: "},
        {{"--port", port, "say", "--file", (folder / "missing.txt").string()}, 9, "talvern: cannot read "},
        {{"check-settings", folder.string()}, 9, "talvern: "},
#ifndef _WIN32
        {{"--port", port, "say", "--file", "/dev/null"}, 9, "talvern: /dev/null is a device, not a text file"},
#endif
    };
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.arguments[row.arguments.size() - 1]);
        const RunResult result = RunProgram(program, row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode);
        EXPECT_EQ(result.err.rfind(row.message, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(emulator.Spoken(), "");
}

// An answer that reads as -15 marks pending names a mark beyond the last
// one sent: it is told once and ignored, so say never reports the text as
// spoken and times out as for a silent device.
TEST_F(Talvern, PositionsThatCannotBeTrueAreIgnoredAndNeverReportDone) {
    emulator.SetIndexReply(e2e::ScriptedReply::Bytes("IF-\r"));
    const RunResult result = Talk({"say", "One two."});
    EXPECT_EQ(result.exitCode, 8) << result.err;
    const std::string ignored = "talvern: ignored a position the synthesizer cannot have reached";
    EXPECT_EQ(result.err.rfind(ignored, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find(ignored, 1), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("talvern: the synthesizer stopped reporting progress after 0 of 2 words"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("2/2 words"), std::string::npos) << result.out;
}

#ifndef _WIN32
// A text from a pipe is spoken as it arrives, a byte at a time here, so
// that UTF-8 characters are cut between reads: each is converted once and
// whole, and the first line is spoken while the pipe is still open.
TEST_F(Talvern, APipeIsSpokenAsItArrivesWithCharactersCutBetweenReads) {
    ProgramRun run(program, {"--port", emulator.PortDescription(), "say"}, true);
    const auto trickle = [&](const std::string& text) {
        for (char byte : text) {
            run.WriteInput(std::string(1, byte));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    };
    trickle("Caf\xc3\xa9 na\xc3\xafve,\n");
    EXPECT_TRUE(emulator.WaitFor([&] { return emulator.Spoken() == "Caf\x82 na\x8bve,"; }, 5000)) << emulator.Spoken();
    trickle("\xc3\xbc" "ber alles.\n");
    run.CloseInput();
    const RunResult result = run.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LastLine(result.out), "4 words");
    ASSERT_TRUE(emulator.WaitIdle(5000));
    EXPECT_EQ(emulator.Spoken(), "Caf\x82 na\x8bve, \x81" "ber alles.");
}

// 2,400 words: minutes of speech at real time.
std::string WriteBook() {
    const std::string book = TemporaryPath("book.txt");
    std::ofstream text(book);
    for (int sentence = 0; sentence < 300; ++sentence) text << "This sentence is one of a long book. ";
    return book;
}

// A reader that goes away is a stop: speech stops, and the emulator that
// say started leaves no folder behind.
TEST_F(Talvern, AClosedOutputStopsSpeechAndExitsWith141) {
    emulator.SetRate(1);
    const std::string book = WriteBook();
    const std::string ownTemp = TemporaryPath("tmp");
    std::filesystem::create_directories(ownTemp);
    const std::string toHead = "\"$0\" \"$@\" | head -c 30 >/dev/null; exit ${PIPESTATUS[0]}";

    const RunResult onDevice =
        RunProgram("/bin/bash", {"-c", toHead, program, "--port", emulator.PortDescription(), "say", "--file", book});
    EXPECT_EQ(onDevice.exitCode, 141);
    EXPECT_EQ(onDevice.err.rfind("talvern: the output was closed: stopped after ", 0), 0u) << onDevice.err;
    EXPECT_TRUE(emulator.WaitIdle(1000));
    const std::string received = emulator.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), '\x18') << Escaped(received.substr(received.size() - 40));

    const RunResult onEmulator =
        RunProgram("/bin/bash", {"-c", "TMPDIR=" + ownTemp + " " + toHead, program, "say", "--file", book});
    EXPECT_EQ(onEmulator.exitCode, 141) << onEmulator.err;
    EXPECT_TRUE(std::filesystem::is_empty(ownTemp));
    std::filesystem::remove_all(ownTemp);
    std::filesystem::remove(book);
}

// The device's path goes away with the emulator that played it: say stops
// within 3 s with 5 instead of waiting out its time-out.
TEST_F(Talvern, ADeviceThatGoesAwayIsNoticedAtOnce) {
    const std::string link = TemporaryPath("device");
    ProgramRun device(ProgramBesideTest("talvern-emulator"), {"--link", link, "--rate", "1"});
    ASSERT_TRUE(emulator.WaitFor([&] { return std::filesystem::exists(link); }, 5000));
    const std::string book = WriteBook();
    ProgramRun run(program, {"--port", link + ":9600,n,8,1", "say", "--file", book});
    ASSERT_TRUE(emulator.WaitFor([&] { return run.OutputSoFar().find("1/2400 words") != std::string::npos; }, 10000));
    device.Signal(SIGTERM);
    const auto gone = std::chrono::steady_clock::now();
    const RunResult result = run.Wait();
    const auto noticedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gone).count();
    std::filesystem::remove(book);
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err.rfind("talvern: the synthesizer went away (", 0), 0u) << result.err;
    EXPECT_LT(noticedMs, 3000);
}

TEST_F(Talvern, InterruptStopsSpeechClosesThePortAndExitsWith130) {
    emulator.SetRate(1);  // real time: a long text takes minutes
    const std::string book = WriteBook();
    ProgramRun run(program, {"--port", emulator.PortDescription(), "say", "--file", book});
    ASSERT_TRUE(emulator.WaitFor([&] { return run.OutputSoFar().find("1/2400 words") != std::string::npos; }, 10000));
    run.Signal(SIGINT);
    const RunResult result = run.Wait();
    std::filesystem::remove(book);

    EXPECT_EQ(result.exitCode, 130);
    EXPECT_EQ(result.err.rfind("talvern: stopped after ", 0), 0u) << result.err;
    // Silent at once, not after the hundreds of words it was given.
    EXPECT_TRUE(emulator.WaitIdle(1000));
    EXPECT_EQ(emulator.Pending(), 0);
    const std::string received = emulator.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), '\x18') << Escaped(received.substr(received.size() - 40));
    const std::string log = EmulatorLog();
    const size_t closed = log.rfind(" close\n");
    ASSERT_NE(closed, std::string::npos) << log;
    EXPECT_GT(closed, log.rfind(" open\n"));
}
#endif

}  // namespace
}  // namespace cli_test
