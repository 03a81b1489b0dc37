#include "server.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fake_synthesizer.h"

namespace emacspeak {
namespace {

using Clock = host::speech::Clock;

#ifdef _WIN32
const char* const kPort = "COM1:9600,n,8,1";
#else
const char* const kPort = "/dev/null:9600,n,8,1";
#endif

// The server on the engine and the fake device (its commands in readable
// stand-ins: "<w5>" a speed, "<f8>" a pitch, "<r>" a flush, "<i2>" an
// index mark), on a clock of the test's; its log kept. What the device is
// sent is shown with its index marks as "<i>", and without the session's
// own settings (speed 5, pitch 8, volume 9) that the engine writes again
// after a stop: what the lines asked for stands out.
class ServerTest : public ::testing::Test {
protected:
    ServerTest() : log_(std::tmpfile()), logFile_(log_), server_(device, nullptr, logFile_, "1.2.3", Options()) {
        device.clock = [this] { return now; };
        EXPECT_TRUE(server_.engine().Open(kPort).ok());
        server_.DeviceOpened();
        device.ClearSent();
    }
    ~ServerTest() override { std::fclose(log_); }

    host::speech::EngineOptions Options() {
        host::speech::EngineOptions options;
        options.now = [this] { return now; };
        return options;
    }

    // The lines as Emacspeak writes them, then what the device was sent.
    std::string Sent(const std::vector<std::string>& lines) {
        for (const std::string& text : lines) {
            Line line;
            line.text = text;
            line.length = text.size();
            server_.Handle(line);
        }
        RunFor(5000);
        const std::string sent = device.Written();
        device.ClearSent();
        return Shown(sent);
    }

    // The device's bytes with marks as "<i>" and the session's settings left
    // out, but for a language or pitch other than the session's first.
    static std::string Shown(const std::string& sent) {
        std::string shown;
        for (size_t at = 0; at < sent.size();) {
            if (sent.compare(at, 2, "<i") == 0 && at + 2 < sent.size() && std::isdigit(sent[at + 2])) {
                shown += "<i>";
                at = sent.find('>', at) + 1;
            } else if (const size_t end = SessionSettingsEnd(sent, at); end != at) {
                const std::string language = sent.substr(at, sent.find('>', at) + 1 - at);
                if (language != "<l U S English>") shown += language;
                const size_t pitch = sent.find("<f", at);
                const std::string raised = sent.substr(pitch, sent.find('>', pitch) + 1 - pitch);
                if (raised != "<f8>") shown += raised;
                at = end;
            } else {
                shown += sent[at++];
            }
        }
        return shown;
    }

    // Where the settings block the engine writes after a stop ends, if one
    // starts at `at` ("<l L><v V><w5><fP><a9>"), else `at`.
    static size_t SessionSettingsEnd(const std::string& sent, size_t at) {
        size_t next = at;
        for (const char* part : {"<l ", "<v ", "<w5>", "<f", "<a9>"}) {
            if (sent.compare(next, std::strlen(part), part) != 0) return at;
            next = sent.find('>', next) + 1;
        }
        return next;
    }

    // Runs the engine for `ms` of the test's clock, as the server's loop does.
    void RunFor(int ms) {
        const Clock::time_point end = now + std::chrono::milliseconds(ms);
        while (now < end) {
            const std::optional<Clock::time_point> next = server_.engine().Run(now);
            now = next && *next > now ? std::min(*next, end) : now + std::chrono::milliseconds(1);
        }
    }

    std::string Logged() {
        std::fflush(log_);
        std::rewind(log_);
        std::string text;
        for (int c; (c = std::fgetc(log_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

    Clock::time_point now{std::chrono::seconds(1000)};
    fake::FakeSynthesizer device;
    std::FILE* log_;
    Log logFile_;
    Server server_;
};

struct LinesCase {
    std::vector<std::string> lines;
    std::string sent;
};

class Protocol : public ServerTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(Protocol, EachLineGivesTheDeviceWhatItMeans) { EXPECT_EQ(Sent(GetParam().lines), GetParam().sent); }

INSTANTIATE_TEST_SUITE_P(
    Lines, Protocol,
    ::testing::Values(
        // Queued text waits for d; a mark follows each clause.
        LinesCase{{"q {Hello}"}, ""},
        LinesCase{{"tts_set_punctuations none", "q {Hello,}", "c { }", "q {world.}", "d"},
                  "Hello,<i> world.<r><i>"},
        // Punctuation as the mode asks, in the text the device says.
        LinesCase{{"tts_set_punctuations all", "q {a.b $5}", "d"}, "a dot b dollar 5<r><i>"},
        LinesCase{{"tts_set_punctuations some", "q {a.b $5}", "d"}, "a.b dollar 5<r><i>"},
        LinesCase{{"tts_sync_state none 0 0 0 75", "q {a.b $5}", "d"}, "a.b $5<r><i>"},
        // A word in capitals raised; camelCase split.
        LinesCase{{"tts_sync_state none 0 1 1 75", "q {an HTML camelCase}", "d"},
                  "an <f12>HTML<f8> camel Case<r><i>"},
        LinesCase{{"tts_sync_state none 0 0 0 75", "q {an HTML camelCase}", "d"}, "an HTML camelCase<r><i>"},
        // The rate, on the device's speeds, in front of the next text.
        LinesCase{{"tts_set_speech_rate 122", "q {fast}", "d"}, "<w9>fast<r><i>"},
        LinesCase{{"tts_sync_state all 0 0 1 50", "q {slow}", "d"}, "<w1>slow<r><i>"},
        LinesCase{{"q {a}", "r 122", "q {b}", "d"}, "a<i><w9> b<r><i>"},
        LinesCase{{"tts_allcaps_beep 1", "tts_set_punctuations none", "q {OK}", "d"}, "<f12>OK<r><i>"},
        // Languages: by name, tag or alias, the next and the one before, said when asked; their names.
        LinesCase{{"set_lang de", "tts_set_punctuations all", "q {Hallo, Welt}", "d"},
                  "<l German>Hallo Komma, Welt<r><i>"},
        LinesCase{{"set_preferred_lang british en-GB", "set_lang british t"}, "<stop><l UK English>UK English<r><i>"},
        LinesCase{{"set_previous_lang t"}, "<stop><l German>German<r><i>"},
        LinesCase{{"set_next_lang", "set_next_lang nil", "q {x}", "d"}, "<l German>x<r><i>"},
        LinesCase{{"set_lang Klingon t", "q {x}", "d"}, "x<r><i>"},
        LinesCase{{"list_lang"}, "<stop>U S English, UK English, German, <r><i>"},
        // A stop drops what is queued; tts_say and a letter interrupt.
        LinesCase{{"q {never}", "s", "d"}, "<stop>"},
        LinesCase{{"tts_say {at once}"}, "<stop>at once<r><i>"},
        LinesCase{{"l {a}"}, "<stop>a<r><i>"},
        LinesCase{{"l {A}"}, "<stop>A<r><i>"},
        LinesCase{{"tts_capitalize 1", "l {A}"}, "<stop><f12>A<r><i>"},
        LinesCase{{"l {$}"}, "<stop>dollar<r><i>"},
        LinesCase{{"version"}, "<stop>talvern Emacspeak server 1.2.3<r><i>"},
        // Codes never reach the device; text is never a command.
        LinesCase{{"tts_set_punctuations none", "c {@W9 }", "q {@W9 \x1b x}", "d"}, " W9 x<r><i>"},
        // A silence: the engine's, between two clauses.
        LinesCase{{"q {a}", "sh 500", "q {b}", "d"}, "a<r><i> b<r><i>"},
        // Sounds without a sound output: left out.
        LinesCase{{"p /x.wav", "a /x.wav", "t 500 75", "q {after}", "d"}, "after<r><i>"},
        // Malformed lines skipped; the next line read as ever.
        LinesCase{{"q {unbalanced", "bogus", "sh x", "tts_sync_state all", "q {ok}", "d"}, "ok<r><i>"}));

TEST_F(ServerTest, LogsWhatItSkipsAndCodesOnlyOnce) {
    Sent({"q {unbalanced", "bogus 1", "c {[:np]}", "c {[:nh]}", "tts_set_punctuations most", "q {caf\xE9}"});
    EXPECT_EQ(Logged(),
              "talvern-emacspeak: unbalanced braces, line skipped: q {unbalanced\n"
              "talvern-emacspeak: unknown command \"bogus\": skipped\n"
              "talvern-emacspeak: synthesis codes are not sent to the device: \"[:np]\" left out\n"
              "talvern-emacspeak: cannot use \"tts_set_punctuations most\": skipped\n"
              "talvern-emacspeak: a byte that is not UTF-8 left out: q {caf}\n");
}

TEST_F(ServerTest, APauseResumesAtTheClauseWhereItStopped) {
    Line line;
    for (const char* text : {"q {one,}", "q {two,}", "q {three.}", "d"}) {
        line.text = text;
        server_.Handle(line);
    }
    // One clause is 11 characters: the device is in the second after a second.
    RunFor(1000);
    device.ClearSent();
    EXPECT_EQ(Sent({"tts_pause"}), "<stop>");
    const std::string resumed = Sent({"tts_resume"});
    EXPECT_EQ(resumed.find("one"), std::string::npos) << resumed;
    EXPECT_NE(resumed.find("two comma, <i>three dot."), std::string::npos) << resumed;
}

TEST_F(ServerTest, AResetStopsAndPutsTheSettingsBack) {
    Sent({"tts_sync_state none 1 1 1 122", "q {queued}"});
    EXPECT_EQ(Sent({"tts_reset", "d", "l {A}", "q {HTML a.b}", "d"}), "A<r><i>HTML a dot b<r><i>");
}

}  // namespace
}  // namespace emacspeak
