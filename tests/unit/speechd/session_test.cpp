#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "fake_synthesizer.h"
#include "module_pipe.h"

namespace speechd {
namespace {

using fake::FakeSynthesizer;
using testing::ModulePipe;
using Lines = std::vector<std::string>;

// Asks `condition` every millisecond for up to two seconds.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

bool LastSentIsStop(FakeSynthesizer& device) {
    const Lines sent = device.Sent();
    return !sent.empty() && sent.back() == "<stop>";
}

const Lines kInitialised = {"299-talvern: synthesizer on /dev/ttyTEST:9600,n,8,1",
                            "299-voices: John, Henry, Sidney, Susan, Carol, Laura",
                            "299-languages: U S English, UK English, German", "299 OK LOADED SUCCESSFULLY"};

TEST(Session, InitLoadsTheLibraryAndOpensThePort) {
    FakeSynthesizer device;
    ModulePipe module(device);
    EXPECT_EQ(module.Exchange("INIT"), kInitialised);
    EXPECT_EQ(device.LoadedLibrary(), "/test/libtalvern.so");
    EXPECT_EQ(device.OpenedPort(), "/dev/ttyTEST:9600,n,8,1");
    EXPECT_EQ(module.Exchange("QUIT"), Lines{"210 OK QUIT"});
    module.Finish();
    EXPECT_TRUE(device.Closed());
}

struct InitFailureCase {
    const char* loadError;
    int32_t openResult;
    const char* reason;
};

class InitFailure : public ::testing::TestWithParam<InitFailureCase> {};

TEST_P(InitFailure, IsReportedWithItsReason) {
    FakeSynthesizer device;
    device.loadError = GetParam().loadError;
    device.openResult = GetParam().openResult;
    ModulePipe module(device);
    const Lines reply = module.Exchange("INIT");
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_NE(reply[0].find(GetParam().reason), std::string::npos) << reply[0];
    EXPECT_EQ(reply[0].substr(0, 4), "399-");
    EXPECT_EQ(reply[1], "399 ERR CANT INIT MODULE");
    EXPECT_NE(module.Logged().find(GetParam().reason), std::string::npos);
    // Nothing can be spoken without a device.
    EXPECT_EQ(module.Exchange("SPEAK", "hello").back(), "301 ERROR CANT SPEAK");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitFailure,
    ::testing::Values(InitFailureCase{"cannot open libtalvern.so", 0, "cannot open libtalvern.so"},
                      // The port's cause named as every host names it.
                      InitFailureCase{"", 143,
                                      "cannot open the synthesizer's port \"/dev/ttyTEST:9600,n,8,1\": "
                                      "no such device /dev/ttyTEST; "}));

struct ExchangeCase {
    const char* command;
    std::optional<std::string> data;
    Lines reply;
};

class Exchanges : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchanges, GetTheServersReplies) {
    FakeSynthesizer device;
    ModulePipe module(device);
    ASSERT_EQ(module.Exchange("INIT").back(), kInitialised.back());
    EXPECT_EQ(module.Exchange(GetParam().command, GetParam().data), GetParam().reply);
    // The loop goes on after each.
    EXPECT_EQ(module.Exchange("LOGLEVEL", "log_level=3"),
              (Lines{"207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Exchanges,
    ::testing::Values(
        ExchangeCase{"AUDIO",
                     "audio_output_method=server\naudio_pulse_server=default",
                     {"207 OK RECEIVING AUDIO SETTINGS", "300-the synthesizer plays its speech itself, not through the server",
                      "300 MODULE ERROR"}},
        ExchangeCase{"AUDIO", "audio_output_method=pulse", {"207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"}},
        ExchangeCase{"LOGLEVEL", "log_level=5", {"207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"}},
        ExchangeCase{"SET",
                     "rate=20\npitch=-10\npitch_range=0\nvolume=100\npunctuation_mode=some\nspelling_mode=off\n"
                     "cap_let_recogn=none\nvoice=female1\nlanguage=de\nsynthesis_voice=NULL",
                     {"203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"}},
        ExchangeCase{"SET", "rate=fast", {"203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"}},
        ExchangeCase{"SET", "voice=robot", {"203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"}},
        ExchangeCase{"NONSENSE", std::nullopt, {"300 ERR UNKNOWN COMMAND"}}));

TEST(Session, ListsEveryVoiceInEveryLanguage) {
    FakeSynthesizer device;
    device.profile.voices = {{"John", 5, 8, 9}, {"Susan", 5, 11, 9}};
    device.profile.languages = {"U S English", "German"};
    ModulePipe module(device);
    module.Exchange("INIT");
    EXPECT_EQ(module.Exchange("LIST VOICES"), (Lines{"200-John\ten-US\tnone", "200-John\tde\tnone",
                                                     "200-Susan\ten-US\tnone", "200-Susan\tde\tnone",
                                                     "200 OK VOICE LIST SENT"}));
}

// A module that has been sent INIT and is speaking `ssml`.
class Speaking : public ::testing::Test {
protected:
    void Start(const std::string& ssml) {
        ASSERT_EQ(module_.Exchange("INIT").back(), kInitialised.back());
        ASSERT_EQ(module_.Exchange("SPEAK", ssml), (Lines{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING"}));
    }

    FakeSynthesizer device_;
    ModulePipe module_{device_};
};

TEST_F(Speaking, ReportsEachMarkWhenTheDeviceReachesIt) {
    Start("<speak>One.<mark name=\"__spd_1\"/> Two &amp; three<mark name=\"client\"/> four</speak>");
    EXPECT_EQ(module_.EventsUntil("701 BEGIN"), Lines{"701 BEGIN"});
    ASSERT_TRUE(device_.WaitForMarksSent(3));
    EXPECT_EQ(module_.ReadLine(50), std::nullopt);

    device_.SpeakMarks(1);
    EXPECT_EQ(module_.EventsUntil("700 INDEX MARK"), (Lines{"700-__spd_1", "700 INDEX MARK"}));
    // Several marks between two queries all count, in order; the end waits
    // for the module's own mark after the last word.
    device_.SpeakMarks(1);
    EXPECT_EQ(module_.EventsUntil("700 INDEX MARK"), (Lines{"700-client", "700 INDEX MARK"}));
    EXPECT_EQ(module_.ReadLine(50), std::nullopt);
    device_.SpeakMarks(1);
    EXPECT_EQ(module_.EventsUntil("702 END"), Lines{"702 END"});

    // Settings first, then each piece with its index mark; a flush where the
    // server's mark ends a sentence, and at the end.
    EXPECT_EQ(device_.Sent(), (Lines{"<l U S English><v John><w5><f8><a9>", "One.<r><i1>", " Two & three<i2>",
                                     " four<r><i3>"}));
}

TEST_F(Speaking, EndsWithTheLastMarkWhenTheTextEndsInOne) {
    Start("<speak>Just this<mark name=\"last\"/></speak>");
    ASSERT_TRUE(device_.WaitForMarksSent(1));
    device_.SpeakEverything();
    EXPECT_EQ(module_.EventsUntil("702 END"), (Lines{"701 BEGIN", "700-last", "700 INDEX MARK", "702 END"}));
}

TEST_F(Speaking, TakesBackTheDoubledDotOfADataLine) {
    Start("<speak>\n..dots\n...</speak>");
    ASSERT_TRUE(device_.WaitForMarksSent(1));
    EXPECT_EQ(device_.Sent().back(), " .dots ..<r><i1>");
}

TEST_F(Speaking, AnswersStopAtOnceWhileTheDeviceIsStuck) {
    device_.BlockSpeak(true);
    Start("<speak>A long text</speak>");
    ASSERT_TRUE(device_.WaitUntilStuck());
    module_.Write("STOP\n");
    EXPECT_EQ(module_.EventsUntil("703 STOP", 1000), (Lines{"701 BEGIN", "703 STOP"}));
    device_.BlockSpeak(false);
    EXPECT_TRUE(Eventually([&] { return LastSentIsStop(device_); }));
    // Nothing more of that message, and the next one is spoken.
    EXPECT_EQ(module_.Exchange("SPEAK", "<speak>next</speak>").back(), "200 OK SPEAKING");
    ASSERT_TRUE(device_.WaitForMarksSent(1));
    device_.SpeakEverything();
    EXPECT_EQ(module_.EventsUntil("702 END"), (Lines{"701 BEGIN", "702 END"}));
}

TEST_F(Speaking, SendsNoEventBetweenACommandAndItsReply) {
    Start("<speak>One<mark name=\"m\"/> two</speak>");
    ASSERT_EQ(module_.EventsUntil("701 BEGIN"), Lines{"701 BEGIN"});
    ASSERT_TRUE(device_.WaitForMarksSent(2));
    module_.Write("SET\n");
    ASSERT_EQ(module_.Reply(), Lines{"203 OK RECEIVING SETTINGS"});
    device_.SpeakEverything();  // the marks and the end are due while the server sends its data
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    module_.Write("rate=10\n.\n");
    EXPECT_EQ(module_.Reply(), Lines{"203 OK SETTINGS RECEIVED"});
    EXPECT_EQ(module_.EventsUntil("702 END"), (Lines{"700-m", "700 INDEX MARK", "702 END"}));
}

TEST_F(Speaking, PausesAtTheNextResumePoint) {
    Start("<speak>One.<mark name=\"__spd_1\"/> Two.<mark name=\"__spd_2\"/> Three.</speak>");
    ASSERT_EQ(module_.EventsUntil("701 BEGIN"), Lines{"701 BEGIN"});
    ASSERT_TRUE(device_.WaitForMarksSent(3));
    module_.Write("PAUSE\n");
    module_.Exchange("LOGLEVEL", "log_level=3");  // the pause has been taken in
    device_.SpeakMarks(1);
    EXPECT_EQ(module_.EventsUntil("704 PAUSE"), (Lines{"700-__spd_1", "700 INDEX MARK", "704 PAUSE"}));
    // The device is silenced rather than left to say the next sentence.
    EXPECT_TRUE(Eventually([&] { return LastSentIsStop(device_); }));
    device_.SpeakEverything();
    EXPECT_EQ(module_.ReadLine(50), std::nullopt);
    // The server resumes with the rest.
    EXPECT_EQ(module_.Exchange("SPEAK", "<speak> Two.<mark name=\"__spd_2\"/> Three.</speak>").back(),
              "200 OK SPEAKING");
    ASSERT_TRUE(device_.WaitForMarksSent(5));
    device_.SpeakEverything();
    EXPECT_EQ(module_.EventsUntil("702 END"), (Lines{"701 BEGIN", "700-__spd_2", "700 INDEX MARK", "702 END"}));
}

// A pause with no resume point left to end at pauses the message where it
// is, answered by the command loop even while the speaking thread is held
// in a driver call: the server is not kept waiting until the text ends.
struct PauseAtOnceCase {
    const char* name;
    const char* ssml;
    int marksSpoken;  // before the pause; -1: the device is stuck in a Speak
    Lines eventsBefore;
};

class PauseWithNowhereToResume : public Speaking, public ::testing::WithParamInterface<PauseAtOnceCase> {};

TEST_P(PauseWithNowhereToResume, IsAnsweredAtOnce) {
    const PauseAtOnceCase& row = GetParam();
    device_.BlockSpeak(row.marksSpoken < 0);
    Start(row.ssml);
    if (row.marksSpoken < 0) {
        ASSERT_TRUE(device_.WaitUntilStuck());
    } else {
        ASSERT_TRUE(device_.WaitForMarksSent(row.marksSpoken + 1));
        device_.SpeakMarks(row.marksSpoken);
        ASSERT_EQ(module_.EventsUntil(row.eventsBefore.back()), row.eventsBefore);
    }
    module_.Write("PAUSE\n");
    EXPECT_EQ(module_.EventsUntil("704 PAUSE"),
              (row.marksSpoken < 0 ? Lines{"701 BEGIN", "704 PAUSE"} : Lines{"704 PAUSE"}));
    device_.BlockSpeak(false);
    EXPECT_TRUE(Eventually([&] { return LastSentIsStop(device_); }));
    device_.SpeakEverything();
    EXPECT_EQ(module_.ReadLine(50), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseWithNowhereToResume,
    ::testing::Values(
        PauseAtOnceCase{"NoMarks", "<speak>A sound icon's text</speak>", 0, {"701 BEGIN"}},
        PauseAtOnceCase{"OnlyAClientsMark", "<speak>One<mark name=\"client\"/> two</speak>", 1,
                        {"701 BEGIN", "700-client", "700 INDEX MARK"}},
        PauseAtOnceCase{"PastTheLastResumePoint", "<speak>One.<mark name=\"__spd_1\"/> Two.</speak>", 1,
                        {"701 BEGIN", "700-__spd_1", "700 INDEX MARK"}},
        PauseAtOnceCase{"DeviceStuckInASpeak", "<speak>A sound icon's text</speak>", -1, {}}),
    [](const ::testing::TestParamInfo<PauseAtOnceCase>& info) { return std::string(info.param.name); });

TEST_F(Speaking, StopsAMessageThatTheDeviceNeverAnswersFor) {
    device_.SetAnswering(false);
    Start("<speak>Nobody hears this</speak>");
    EXPECT_EQ(module_.EventsUntil("703 STOP"), (Lines{"701 BEGIN", "703 STOP"}));
    EXPECT_TRUE(LastSentIsStop(device_));
    EXPECT_NE(module_.Logged().find("has not answered"), std::string::npos);
}

TEST_F(Speaking, AbandonsAMessageWhoseSpeakingFailsAndSpeaksTheNext) {
    device_.FailSpeak(true);
    Start("<speak>Lost</speak>");
    EXPECT_EQ(module_.EventsUntil("703 STOP"), (Lines{"701 BEGIN", "703 STOP"}));
    EXPECT_NE(module_.Logged().find("the message is abandoned"), std::string::npos);
    device_.FailSpeak(false);
    Start("<speak>Heard</speak>");
    ASSERT_TRUE(device_.WaitForMarksSent(1));
    device_.SpeakEverything();
    EXPECT_EQ(module_.EventsUntil("702 END"), (Lines{"701 BEGIN", "702 END"}));
}

// A failure where the exchange may be out of step ends the module: the
// command after it gets no answer.
TEST(Session, EndsOnAFailureOfItsOwnAndLogsWhy) {
    FakeSynthesizer device;
    device.loadThrows = true;
    ModulePipe module(device);
    module.Write("INIT\nLIST VOICES\n");
    module.Finish();
    EXPECT_EQ(module.ReadLine(50), std::nullopt);
    EXPECT_NE(module.Logged().find("ending after a failure"), std::string::npos) << module.Logged();
}

TEST(Session, IgnoresStopAndPauseWhenNothingIsSpoken) {
    FakeSynthesizer device;
    ModulePipe module(device);
    module.Exchange("INIT");
    module.Write("STOP\nPAUSE\n");
    EXPECT_EQ(module.Exchange("LOGLEVEL", "log_level=3"),
              (Lines{"207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"}));
    EXPECT_EQ(device.Sent(), Lines{});
}

TEST(Session, SetsTheDeviceAndLogsWhatItCannotMap) {
    FakeSynthesizer device;
    ModulePipe module(device);
    module.Exchange("INIT");
    module.Exchange("SET", "rate=100\nvoice=female1\nlanguage=de");
    module.Exchange("SPEAK", "<speak>a</speak>");
    ASSERT_TRUE(device.WaitForMarksSent(1));
    EXPECT_EQ(device.Sent().front(), "<l German><v Susan><w9><f11><a9>");
    device.SpeakEverything();
    ASSERT_EQ(module.EventsUntil("702 END").back(), "702 END");

    module.Exchange("SET", "language=fr\nsynthesis_voice=Robbie");
    const std::string logged = module.Logged();
    EXPECT_NE(logged.find("no synthesizer language for \"fr\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("no synthesizer voice \"Robbie\""), std::string::npos) << logged;
}

TEST(Session, LogsEachSettingItLeavesAloneOnce) {
    FakeSynthesizer device;
    ModulePipe module(device);
    module.Exchange("INIT");
    for (const char* value : {"0", "50"}) {
        EXPECT_EQ(module.Exchange("SET", std::string("pitch_range=") + value + "\npunctuation_mode=all\nrate=3").back(),
                  "203 OK SETTINGS RECEIVED");
    }
    const std::string logged = module.Logged();
    const auto count = [&](const std::string& text) {
        size_t found = 0;
        for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("pitch_range=0"), 1u) << logged;
    EXPECT_EQ(count("pitch_range"), 1u) << logged;
    EXPECT_EQ(count("punctuation_mode=all left to speech-dispatcher"), 1u) << logged;
    EXPECT_EQ(count("rate"), 0u) << logged;
}

struct SpokenCase {
    std::string settings;
    std::string command;
    std::string text;
    Lines pieces;  // what the device is sent after the settings
};

class SpokenAs : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenAs, TheSettingsAsk) {
    const SpokenCase& c = GetParam();
    FakeSynthesizer device;
    ModulePipe module(device);
    module.Exchange("INIT");
    ASSERT_EQ(module.Exchange("SET", c.settings).back(), "203 OK SETTINGS RECEIVED");
    ASSERT_EQ(module.Exchange(c.command, c.text).back(), "200 OK SPEAKING");
    ASSERT_TRUE(device.WaitForMarksSent(static_cast<int>(c.pieces.size())));
    const Lines sent = device.Sent();
    EXPECT_EQ(Lines(sent.begin() + 1, sent.end()), c.pieces) << "settings: " << sent.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenAs,
    ::testing::Values(
        SpokenCase{"spelling_mode=on", "SPEAK", "<speak>Hi!</speak>",
                   {"H<r><i1>", "i<r><i2>", "exclamation mark<r><i3>"}},
        SpokenCase{"spelling_mode=on\nlanguage=de", "SPEAK", "<speak>3.</speak>", {"drei<r><i1>", "Punkt<r><i2>"}},
        // A capital at the voice's pitch raised by the driver's increment,
        // held within the range, and back at once.
        SpokenCase{"spelling_mode=on\ncap_let_recogn=icon", "SPEAK", "<speak>Hi</speak>",
                   {"<f12>H<r><f8><i1>", "i<r><i2>"}},
        SpokenCase{"spelling_mode=on\ncap_let_recogn=icon\npitch=90", "SPEAK", "<speak>A</speak>",
                   {"<f15>A<r><f14><i1>"}},
        SpokenCase{"spelling_mode=on\ncap_let_recogn=spell", "SPEAK", "<speak>Hi</speak>",
                   {"capital H<r><i1>", "i<r><i2>"}},
        SpokenCase{"cap_let_recogn=spell", "CHAR", "A", {"capital A<r><i1>"}},
        SpokenCase{"cap_let_recogn=icon", "CHAR", "a", {"a<r><i1>"}},
        SpokenCase{"cap_let_recogn=none", "CHAR", "A", {"A<r><i1>"}},
        // Outside spelling, capitals and punctuation are the server's.
        SpokenCase{"cap_let_recogn=icon\npunctuation_mode=all", "SPEAK", "<speak>Hi, you.</speak>",
                   {"Hi, you.<r><i1>"}},
        SpokenCase{"spelling_mode=on", "KEY", "shift_a", {"shift a<r><i1>"}}));

TEST_F(Speaking, SpellingKeepsTheMarksOfTheMessage) {
    ASSERT_EQ(module_.Exchange("SET", "spelling_mode=on").back(), "203 OK SETTINGS RECEIVED");
    Start("<speak>ab<mark name=\"client\"/>c</speak>");
    ASSERT_TRUE(device_.WaitForMarksSent(3));
    device_.SpeakMarks(2);
    EXPECT_EQ(module_.EventsUntil("700 INDEX MARK"), (Lines{"701 BEGIN", "700-client", "700 INDEX MARK"}));
    device_.SpeakMarks(1);
    EXPECT_EQ(module_.EventsUntil("702 END"), Lines{"702 END"});
}

// The message after a capital speaks at the pitch in force: the device
// holds it once the capital is said, and is told it again after a stop that
// may have dropped the command taking the capital's pitch back.
TEST_F(Speaking, ACapitalLeavesThePitchInForce) {
    ASSERT_EQ(module_.Exchange("SET", "spelling_mode=on\ncap_let_recogn=icon").back(), "203 OK SETTINGS RECEIVED");
    Start("<speak>A</speak>");
    ASSERT_TRUE(device_.WaitForMarksSent(1));
    device_.SpeakEverything();
    ASSERT_EQ(module_.EventsUntil("702 END").back(), "702 END");
    ASSERT_EQ(module_.Exchange("SPEAK", "<speak>Bc</speak>").back(), "200 OK SPEAKING");
    ASSERT_TRUE(device_.WaitForMarksSent(3));
    EXPECT_EQ(device_.Sent(), (Lines{"<l U S English><v John><w5><f8><a9>", "<f12>A<r><f8><i1>",
                                     "<f12>B<r><f8><i1>", "c<r><i2>"}));
    module_.Write("STOP\n");
    ASSERT_EQ(module_.EventsUntil("703 STOP").back(), "703 STOP");
    ASSERT_TRUE(Eventually([&] { return LastSentIsStop(device_); }));
    ASSERT_EQ(module_.Exchange("SPEAK", "<speak>d</speak>").back(), "200 OK SPEAKING");
    ASSERT_TRUE(device_.WaitForMarksSent(4));
    const Lines sent = device_.Sent();
    EXPECT_EQ(Lines(sent.end() - 2, sent.end()), (Lines{"<f8>", "d<r><i1>"}));
}

}  // namespace
}  // namespace speechd
