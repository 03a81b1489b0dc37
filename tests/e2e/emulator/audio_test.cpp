// The emulator speaking through espeak-ng into a WAV file (no sound card
// needed): what it renders, how its settings sound, marks and stops timed by
// the audio. The WAV's time is the transcript's: sample 0 is the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator_client.h"
#include "program_run.h"
#include "running_emulator.h"

namespace {

using emulator_test::Port;
using emulator_test::ReadWholeFile;
using emulator_test::RunningEmulator;

// A sample louder than this is sound; the emulator's silence is exact zeros.
constexpr int kSoundLevel = 300;

struct Wav {
    int rate = 0;
    std::vector<int16_t> samples;

    static Wav Read(const std::string& path) {
        const std::string bytes = ReadWholeFile(path);
        Wav wav;
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return wav;
        std::memcpy(&wav.rate, bytes.data() + 24, 4);
        wav.samples.resize((bytes.size() - 44) / 2);
        std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
        return wav;
    }
    size_t At(double seconds) const {
        return std::min(samples.size(), static_cast<size_t>(std::max(0.0, seconds) * rate));
    }
};

struct Span {
    double start = 0;
    double end = 0;  // 0: no sound at all
    double length() const { return end - start; }
};

// Where the sound lies in [from, to), cut into bursts wherever it is silent
// for `gap` seconds.
std::vector<Span> Bursts(const Wav& wav, double from, double to, double gap = 0.1) {
    std::vector<Span> bursts;
    const size_t gapSamples = static_cast<size_t>(gap * wav.rate);
    size_t last = 0;
    for (size_t i = wav.At(from); i < wav.At(to); ++i) {
        if (std::abs(wav.samples[i]) <= kSoundLevel) continue;
        if (bursts.empty() || i - last > gapSamples) bursts.push_back({static_cast<double>(i) / wav.rate, 0});
        last = i;
        bursts.back().end = static_cast<double>(i + 1) / wav.rate;
    }
    return bursts;
}

Span Sound(const Wav& wav, double from, double to) {
    const std::vector<Span> bursts = Bursts(wav, from, to, 1e9);
    return bursts.empty() ? Span{} : bursts.front();
}

double Rms(const Wav& wav, Span span) {
    double sum = 0;
    const size_t begin = wav.At(span.start), end = wav.At(span.end);
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

// One line of the JSON transcript.
struct Event {
    double t;
    std::string name;
    std::string line;

    // A field's value: a string without its quotes, or a number's digits.
    std::string Field(const std::string& key) const {
        const std::string marker = "\"" + key + "\":";
        size_t at = line.find(marker);
        if (at == std::string::npos) return {};
        at += marker.size();
        if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
        return line.substr(at, line.find_first_of(",}", at) - at);
    }
};

std::vector<Event> Events(const std::string& transcript, const std::string& name = {}) {
    std::vector<Event> events;
    for (size_t start = 0, end; (end = transcript.find('\n', start)) != std::string::npos; start = end + 1) {
        Event event{std::atof(transcript.c_str() + start + 5), {}, transcript.substr(start, end - start)};
        event.name = event.Field("event");
        if (name.empty() || event.name == name) events.push_back(event);
    }
    return events;
}

class AudibleEmulator : public ::testing::Test {
protected:
    AudibleEmulator() : emulator_({"--audio", "wav:" + wavPath_}), port_(emulator_.link()) {}
    ~AudibleEmulator() override { std::remove(wavPath_.c_str()); }

    // Speaks `bytes` and waits until all is said.
    void Say(const std::string& bytes) {
        const size_t before = control_.Received().size();
        ASSERT_TRUE(port_.Write(bytes));
        control_.WaitReceived(before + bytes.size(), 5000);
        ASSERT_TRUE(control_.WaitIdle(30000));
    }
    Wav Audio() const { return Wav::Read(wavPath_); }
    std::vector<Event> Transcript(const std::string& name = {}) const { return Events(emulator_.Transcript(), name); }

    const std::string wavPath_ = cli_test::TemporaryPath("speech.wav");
    RunningEmulator emulator_;
    Port port_;
    e2e::EmulatorClient control_;
};

const std::string kSentence = "The quick brown fox jumps over the lazy dog.";

TEST_F(AudibleEmulator, ASentenceSoundsAsLongAsEspeakNgSaysIt) {
    Say(" @V1 @W5 @F8 @A9 " + kSentence + " \r");
    const std::vector<Event> utterances = Transcript("utterance");
    ASSERT_EQ(utterances.size(), 1u);
    const Event& utterance = utterances[0];
    EXPECT_EQ(utterance.Field("voice"), "en-us+m1");
    EXPECT_EQ(Events(emulator_.Transcript(), "text").back().Field("text"), kSentence);

    const std::string reference = cli_test::TemporaryPath("reference.wav");
    const std::string command = "espeak-ng -v " + utterance.Field("voice") + " -s " + utterance.Field("wpm") +
                                " -p " + utterance.Field("pitch") + " -a " + utterance.Field("amplitude") + " -w " +
                                reference + " '" + kSentence + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Wav expected = Wav::Read(reference);
    std::remove(reference.c_str());
    const Span expectedSound = Sound(expected, 0, 1e9);

    const Wav wav = Audio();
    const Span sound = Sound(wav, 0, 1e9);
    EXPECT_GE(sound.start, utterance.t);
    EXPECT_NEAR(sound.length(), expectedSound.length(), 0.05 * expectedSound.length());
    EXPECT_GT(Rms(wav, sound), 1000);
}

// What the emulator made of each message, spoken one after the other.
struct Spoken {
    std::vector<Event> utterances;
    std::vector<Span> sounds;
    Wav wav;
};

class AudibleMessages : public AudibleEmulator {
protected:
    Spoken SayEach(const std::vector<std::string>& messages) {
        for (const std::string& message : messages) Say(message);
        Spoken spoken{Transcript("utterance"), {}, Audio()};
        const std::vector<Event>& starts = spoken.utterances;
        for (size_t i = 0; i < starts.size(); ++i) {
            spoken.sounds.push_back(Sound(spoken.wav, starts[i].t, i + 1 < starts.size() ? starts[i + 1].t : 1e9));
        }
        return spoken;
    }
};

const std::string kShortText = "Seven eight nine.\r";

TEST_F(AudibleMessages, SpeedNineIsFasterThanSpeedOne) {
    const Spoken spoken = SayEach({" @W1 " + kShortText, " @W9 " + kShortText});
    ASSERT_EQ(spoken.sounds.size(), 2u);
    EXPECT_LT(spoken.sounds[1].length() / spoken.sounds[0].length(), 0.6);
}

TEST_F(AudibleMessages, VolumeZeroIsQuieterThanVolumeNine) {
    const Spoken spoken = SayEach({" @A0 " + kShortText, " @A9 " + kShortText});
    ASSERT_EQ(spoken.sounds.size(), 2u);
    EXPECT_LT(Rms(spoken.wav, spoken.sounds[0]) / Rms(spoken.wav, spoken.sounds[1]), 0.5);
    EXPECT_GT(Rms(spoken.wav, spoken.sounds[0]), 0) << "quiet, not silent";
}

TEST_F(AudibleMessages, LanguageAndVoiceChooseEspeakNgsVoice) {
    // German (the third language announced), its text in code page 437;
    // then Susan.
    const Spoken spoken = SayEach({"@=3\r Gr\x81\xe1" "e.\r", " @V4 Hallo.\r"});
    ASSERT_EQ(spoken.utterances.size(), 2u);
    EXPECT_EQ(spoken.utterances[0].Field("voice"), "de+m1");
    EXPECT_EQ(spoken.utterances[1].Field("voice"), "de+f1");
    EXPECT_GT(spoken.sounds[0].length(), 0.3);
}

// Marks between sentences, where the silences show in the WAV: each is
// reached once the audio of its sentence is over, before the next begins.
TEST_F(AudibleEmulator, IndexMarksAreReachedWhenTheAudioPassesThem) {
    Say("One two three. @I+ Four five six. @I+ Seven eight nine. @I+ \r");
    const std::vector<Event> reached = Transcript("index-reached");
    ASSERT_EQ(reached.size(), 3u);
    const Wav wav = Audio();
    const std::vector<Span> sentences = Bursts(wav, Transcript("utterance").at(0).t, 1e9);
    ASSERT_EQ(sentences.size(), 3u);
    for (size_t i = 0; i < reached.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reached[i].Field("pending"), std::to_string(2 - i));
        // Reported in 10 ms blocks; a mark sits where its last sound fades.
        EXPECT_GE(reached[i].t, sentences[i].end - 0.03);
        // Reported as the audio goes, not when the clause ends (a busy
        // machine may report it some milliseconds late).
        if (i + 1 < sentences.size()) {
            EXPECT_LE(reached[i].t, sentences[i + 1].start + 0.2);
        }
    }
}

// The hosts end a sequence with a flush and then its mark: the mark is
// reached once the text before it has been spoken, as the silent clock has
// it, and so is one after a setting that closed the clause.
TEST_F(AudibleEmulator, AMarkAfterTheClauseEndsIsReachedOnceItsTextIsSpoken) {
    for (const std::string& sequence : {std::string("Hello there.\r @I+ "), std::string("Hello there.\r @W6 @I+ @I+ "),
                                        std::string(" @I+ Hello there.\r @I+ ")}) {
        SCOPED_TRACE(sequence);
        const size_t before = Transcript("index-reached").size();
        const auto marks = static_cast<size_t>(std::count(sequence.begin(), sequence.end(), '+'));
        ASSERT_NO_FATAL_FAILURE(Say(sequence));
        EXPECT_EQ(control_.Pending(), 0);
        const std::vector<Event> reached = Transcript("index-reached");
        ASSERT_EQ(reached.size() - before, marks);
        const Event text = Events(emulator_.Transcript(), "text").back();
        EXPECT_NE(text.Field("text").find("Hello there."), std::string::npos);
        EXPECT_GE(reached.back().t, text.t);
    }
}

// Six sentences with a mark after each, stopped a little into the second,
// where it is speaking.
void StopInTheSecondSentence(const Port& port, e2e::EmulatorClient& control) {
    std::string book;
    for (int i = 0; i < 6; ++i) book += "This is a sentence of a long text. @I+ ";
    ASSERT_TRUE(port.Write(book + "\r"));
    ASSERT_TRUE(control.WaitFor([&] { return control.Pending() <= 5; }, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(port.Write("\x18"));
}

TEST_F(AudibleEmulator, AStopCutsTheAudioAndTheNextMessageStartsClean) {
    ASSERT_NO_FATAL_FAILURE(StopInTheSecondSentence(port_, control_));
    Say("Next. @I+ \r");

    const std::vector<Event> stops = Transcript("stop");
    const std::vector<Event> utterances = Transcript("utterance");
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(utterances.size(), 2u);
    EXPECT_EQ(stops[0].Field("dropped-marks"), "5");
    // The words of the second sentence that the audio had begun.
    const std::vector<Event> texts = Transcript("text");
    ASSERT_GE(texts.size(), 2u);
    const std::string cutShort = texts[1].Field("text");
    const std::string second = " This is a sentence of a long text.";
    EXPECT_EQ(texts[1].t, stops[0].t);
    EXPECT_FALSE(cutShort.empty());
    EXPECT_LT(cutShort.size(), second.size());
    EXPECT_EQ(second.rfind(cutShort, 0), 0u) << cutShort;
    EXPECT_TRUE(cutShort.back() != ' ') << "whole words";
    const double stop = stops[0].t;
    const Wav wav = Audio();
    const Span before = Sound(wav, stops[0].t - 1, utterances[1].t);
    EXPECT_GT(before.end, stop - 0.3) << "it was speaking";
    EXPECT_LE(before.end, stop + 0.020) << "sound after the stop";
    const Span next = Sound(wav, utterances[1].t, 1e9);
    EXPECT_GT(next.length(), 0.1);
    EXPECT_LT(next.length(), 1.0) << "nothing of the stopped text";
    EXPECT_EQ(Transcript("text").back().Field("text"), " Next.");
    EXPECT_EQ(Transcript("index-reached").back().Field("pending"), "0");
}

// talvern's progress follows the audio: no word is shown as spoken before
// the audio has passed its mark, and the words are shown one by one as the
// audio goes, not all at the end.
TEST_F(AudibleEmulator, SayShowsProgressInStepWithTheAudio) {
    const std::string words = "one two three four five six seven eight";
    cli_test::ProgramRun run(cli_test::ProgramBesideTest("talvern"),
                             {"--port", emulator_.link() + ":9600,n,8,1", "say", "--marks", "word", words});
    std::vector<std::pair<std::string, double>> shown;  // each new progress line, at its monotonic time
    const auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    for (const auto end = now() + 30; now() < end;) {
        const std::string out = run.OutputSoFar();
        if (!out.empty() && out.back() == '\n') {
            const size_t before = out.size() < 2 ? std::string::npos : out.find_last_of('\n', out.size() - 2);
            const size_t begin = before == std::string::npos ? 0 : before + 1;
            const std::string line = out.substr(begin, out.size() - 1 - begin);
            if (shown.empty() || shown.back().first != line) shown.push_back({line, now()});
            if (line == "8/8 words") break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const cli_test::RunResult result = run.Wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, "8/8 words");

    const std::vector<Event> all = Transcript();
    const double start = std::atof(all.at(0).Field("monotonic-us").c_str()) / 1e6;
    const std::vector<Event> reached = Transcript("index-reached");
    ASSERT_EQ(reached.size(), 8u);
    int between = 0;
    for (const auto& [line, at] : shown) {
        const int count = std::atoi(line.c_str());
        if (count > 0 && count < 8) ++between;
        if (count > 0) {
            EXPECT_GE(at, start + reached.at(static_cast<size_t>(count - 1)).t) << line;
        }
    }
    EXPECT_GE(between, 3) << result.out;
}

// Without a sound card auto speaks silently, by the clock, with one line
// of notice; the sound libraries' own complaints stay off standard error.
TEST(AutoAudio, FallsBackToSilenceWithOneLineOrPlays) {
    RunningEmulator emulator({"--audio", "auto"});
    e2e::EmulatorClient control;
    Port port(emulator.link());
    ASSERT_TRUE(port.Write("Hi. @I+ \r"));
    ASSERT_TRUE(control.WaitIdle(10000));
    ASSERT_EQ(control.Pending(), 0);
    emulator.Stop();
    const std::string errors = emulator.Errors();
    const bool silent = !errors.empty();
    if (silent) {
        EXPECT_EQ(errors.rfind("talvern-emulator: no sound output", 0), 0u) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    }
    EXPECT_EQ(emulator.Transcript().find("\"event\":\"utterance\"") == std::string::npos, silent);
}

// A sound card made of ALSA's file plugin: what the emulator plays until the
// stop lands in a raw file (the plugin starts another file after it), which
// shows where the stop cut it. PulseAudio is kept out of
// reach, so that ALSA is what pcaudiolib finds.
TEST(AutoAudio, PlaysOnTheSoundOutputAndAStopCutsIt) {
    const std::string home = cli_test::TemporaryPath("home");
    const std::string played = home + "/played.raw";
    ASSERT_EQ(std::system(("mkdir -p " + home).c_str()), 0);
    std::ofstream(home + "/.asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \"" << played
                                       << "\" format \"raw\" truncate false }\n";
    setenv("HOME", home.c_str(), 1);
    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    // pcaudiolib keeps ALSA's parameters after it opens the device.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    double stop = 0;
    double start = 0;
    std::string errors;
    {
        RunningEmulator emulator({"--audio", "auto"});
        e2e::EmulatorClient control;
        Port port(emulator.link());
        ASSERT_NO_FATAL_FAILURE(StopInTheSecondSentence(port, control));
        ASSERT_TRUE(control.WaitIdle(5000));
        emulator.Stop();
        const std::vector<Event> events = Events(emulator.Transcript());
        for (const Event& event : events) {
            if (event.name == "utterance") start = event.t;
            if (event.name == "stop") stop = event.t;
        }
        errors = emulator.Errors();
    }
    EXPECT_EQ(errors, "");
    ASSERT_GT(start, 0);
    ASSERT_GT(stop, start);
    const std::string bytes = ReadWholeFile(played);
    Wav wav{22050, std::vector<int16_t>(bytes.size() / 2)};
    std::memcpy(wav.samples.data(), bytes.data(), wav.samples.size() * 2);
    const Span sound = Sound(wav, 0, 1e9);
    EXPECT_GT(sound.length(), 1.0);
    // The device took the audio as its time came, and nothing after the stop.
    EXPECT_LE(sound.end, stop - start + 0.03);
    EXPECT_GE(sound.end, stop - start - 0.5);
    std::system(("rm -rf " + home).c_str());
}

}  // namespace
