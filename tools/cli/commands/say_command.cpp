#include "commands/say_command.h"

#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <memory>

#include "text/device_text.h"
#include "port/device_watch.h"
#include "process/emulator_process.h"
#include "system/events.h"
#include "exit_codes.h"
#include "say/index_listener.h"
#include "port/line_speed.h"
#include "say/progress_display.h"
#include "system/input_encoding.h"
#include "say/speech_feeder.h"
#include "say/text_input.h"
#include "commands/voice_settings.h"

namespace cli {

namespace {

using host::Entry;

// Between two looks at whether the emulator has said everything: each costs
// it and us two connections, and nothing shows meanwhile.
constexpr uint64_t kIdleCheckMs = 200;
// Input that stops coming for this long ends the clause it is in: a line
// from a pipe is spoken once it is there, even without punctuation.
constexpr uint64_t kPauseMs = 100;
// How often the device's path is looked at while nothing else happens.
constexpr uint64_t kDeviceCheckMs = 1000;
// At most this many words are shown as being spoken now.
constexpr size_t kWordsShown = 8;

// A word as the device may hear it.
std::string ForDriver(const std::string& word, host::DeviceCommands commands) {
    return host::ToDeviceText(word, EncodingOf(word), commands);
}

// One clause as the driver's Speak takes it: the words, an index mark after
// each marked word, and a flush so that the synthesizer starts on it.
std::string ClauseText(const host::DriverLibrary& driver, const Clause& clause, uint32_t firstMark,
                       const std::string& flush, host::DeviceCommands commands) {
    std::string text;
    auto mark = clause.marksAfter.begin();
    uint32_t number = firstMark;
    for (size_t word = 0; word < clause.words.size(); ++word) {
        if (word > 0) text += ' ';
        text += ForDriver(clause.words[word], commands);
        if (mark != clause.marksAfter.end() && *mark == word) {
            text += driver.IndexCommand(number++);
            ++mark;
        }
    }
    return text + flush;
}

std::string FirstWords(const std::deque<std::string>& words, uint64_t count) {
    std::string shown;
    for (size_t i = 0; i < count && i < kWordsShown && i < words.size(); ++i) {
        shown += (shown.empty() ? "" : " ") + words[i];
    }
    if (count > kWordsShown) shown += " ...";
    return shown;
}

// The emulator's log as a reader wants it after the progress: without the
// index marks and position queries, which the progress has shown.
void ShowWithoutIndexEvents(const std::string& line) {
    const size_t event = line.find(' ') + 1;  // after the time
    if (line.compare(event, 6, "index-") != 0) std::cout << line << '\n';
}

class Clock {
public:
    uint64_t NowMs() const {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int WaitMs(uint64_t nowMs, uint64_t untilMs) {
    return static_cast<int>(std::min(untilMs > nowMs ? untilMs - nowMs : 0, kDeviceCheckMs));
}

// The text, as it arrives, cut into clauses that wait to be sent.
class ClauseSource {
public:
    ClauseSource(TextInput& input, ClauseSettings settings, MarkMode mode) : input_(input), planner_(settings, mode) {}

    // The next clause, if there is one now; takes in what input has come.
    const Clause* Front(uint64_t nowMs) {
        while (ready_.empty() && !ended_) {
            std::optional<std::string> piece = input_.Take();
            std::vector<std::string> words;
            if (piece) {
                lastInputMs_ = nowMs;
                splitter_.Feed(*piece, words);
            } else if (input_.Ended()) {
                ended_ = true;
                splitter_.Finish(words);
            }
            for (std::string& word : words) {
                if (auto clause = planner_.Add(std::move(word))) ready_.push_back(std::move(*clause));
            }
            if (!piece) break;
        }
        const bool paused = !splitter_.HoldsPart() && nowMs >= lastInputMs_ + kPauseMs;
        if (ready_.empty() && (ended_ || paused)) {
            if (auto clause = planner_.Flush()) ready_.push_back(std::move(*clause));
        }
        return ready_.empty() ? nullptr : &ready_.front();
    }
    Clause PopFront() {
        Clause clause = std::move(ready_.front());
        ready_.pop_front();
        return clause;
    }
    bool Ended() const { return ended_ && ready_.empty() && !planner_.Holding(); }
    // When the words held would go as a clause of their own, if input stays
    // away; never while clauses wait for the device, which come first.
    uint64_t PauseEndsMs() const {
        const bool waiting = ready_.empty() && !ended_ && planner_.Holding() && !splitter_.HoldsPart();
        return waiting ? lastInputMs_ + kPauseMs : UINT64_MAX;
    }

private:
    TextInput& input_;
    WordSplitter splitter_;
    ClausePlanner planner_;
    std::deque<Clause> ready_;
    uint64_t lastInputMs_ = 0;
    bool ended_ = false;
};

class SayRun {
public:
    SayRun(const SayOptions& options, TextInput& input, DeviceSession& session)
        : options_(options),
          session_(session),
          driver_(session.driver()),
          watch_(session.WatchDevice()),
          marks_(options.marks != MarkMode::None),
          feeder_(FeedValues(session), marks_),
          source_(input,
                  {driver_.Call<Entry::GetMinWordsInClause>(), driver_.Call<Entry::GetMaxWordsInClause>()},
                  options.marks),
          flush_(driver_.Text<Entry::FlushCommand>()),
          display_(StyleForStandardOutput(options.quiet), std::cout, TerminalWidth()) {}

    // Whatever ends it early (a stop, input that is not text, no memory)
    // silences the device first.
    void Speak(uint64_t total, bool totalKnown, std::string settings) {
        total_ = total;
        totalKnown_ = totalKnown;
        try {
            SpeakAll(std::move(settings));
        } catch (...) {
            driver_.StopSpeech();
            throw;
        }
    }

private:
    void SpeakAll(std::string settings) {
        if (!marks_) display_.Note("speaking without index marks (--marks none): no progress to show");
        IndexListener listener(driver_);
        std::string prefix = std::move(settings);
        uint64_t lastQueryEndedMs = 0;
        while (true) {
            CheckForStops();
            const Clause* clause = source_.Front(clock_.NowMs());
            std::optional<uint32_t> firstMark;
            if (clause != nullptr && (firstMark = feeder_.MayGo(*clause))) {
                Send(source_.PopFront(), *firstMark, prefix);
                prefix.clear();
                continue;
            }
            if (source_.Ended() && !feeder_.HasPendingMarks()) break;
            const uint64_t nextQueryMs = feeder_.NextQueryMs(lastQueryEndedMs);
            if (feeder_.HasPendingMarks() && clock_.NowMs() >= nextQueryMs) {
                const uint64_t started = clock_.NowMs();
                const std::optional<int32_t> reached = listener.Query();
                feeder_.QueryAnswered(started, clock_.NowMs(), reached);
                lastQueryEndedMs = clock_.NowMs();
                ReportImpossibleAnswer();
                if (feeder_.TimedOut(lastQueryEndedMs)) {
                    throw Failure{ExitCode::TimedOut, "the synthesizer stopped reporting progress after " +
                                                          WordsDone() +
                                                          ": check that it is on, and its cable and port settings"};
                }
                // What the answer told may let the next clause go at once.
                continue;
            }
            ShowProgress();
            const uint64_t wakeMs =
                std::min(feeder_.HasPendingMarks() ? nextQueryMs : UINT64_MAX, source_.PauseEndsMs());
            WaitForEvents(WaitMs(clock_.NowMs(), wakeMs), watch_.descriptor());
        }
        if (feeder_.WordsSent() == 0) {
            throw Failure{ExitCode::Usage, "nothing to say: give a text, --file FILE, or a text on standard input"};
        }
        if (marks_) display_.Finish(feeder_.WordsSpoken(), Total());
        WaitForEmulator();
    }

    static FeedSettings FeedValues(const DeviceSession& session) {
        FeedSettings feed;
        feed.wordsCapacity = session.driver().Call<Entry::GetWordsCapacity>();
        feed.wordsForceSpeak = session.driver().Call<Entry::GetWordsForceSpeak>();
        feed.marks.bitsPerSecond = host::LineSpeedOf(session.portDescription());
        return feed;
    }

    void Send(Clause clause, uint32_t firstMark, const std::string& prefix) {
        const std::string text = prefix + ClauseText(driver_, clause, firstMark, flush_,
                                                 options_.deviceCommands ? host::DeviceCommands::Passed
                                                                         : host::DeviceCommands::Refused);
        driver_.Speak(text);
        feeder_.Sent(clause, firstMark, text.size(), clock_.NowMs());
        for (const std::string& word : clause.words) charactersSent_ += word.size() + 1;
        if (!marks_) return;
        for (std::string& word : clause.words) inFlight_.push_back(std::move(word));
    }

    void ShowProgress() {
        if (!marks_) return;
        const uint64_t spoken = feeder_.WordsSpoken();
        for (; wordsDropped_ < spoken && !inFlight_.empty(); ++wordsDropped_) inFlight_.pop_front();
        display_.Update(spoken, Total(), FirstWords(inFlight_, feeder_.WordsInSpeech()));
    }

    void ReportImpossibleAnswer() {
        if (const auto answer = feeder_.TakeImpossibleAnswer()) {
            std::cerr << "talvern: ignored a position the synthesizer cannot have reached (mark " << *answer
                      << "), and any more like it" << std::endl;
        }
    }

    // A known total, or none (0) for a text still arriving.
    uint64_t Total() const { return totalKnown_ ? std::max(total_, feeder_.WordsSpoken()) : 0; }
    std::string WordsDone() const {
        const std::string spoken = std::to_string(feeder_.WordsSpoken());
        return totalKnown_ ? spoken + " of " + std::to_string(Total()) + " words" : spoken + " words";
    }

    void CheckForStops() {
        if (Interrupted()) throw Failure{ExitCode::Interrupted, "stopped after " + WordsDone()};
        if (OutputGone()) throw Failure{ExitCode::OutputClosed, "the output was closed: stopped after " + WordsDone()};
        if (watch_.Gone()) {
            throw Failure{ExitCode::Port, "the synthesizer went away (" + session_.portDescription() +
                                              "): stopped after " + WordsDone()};
        }
    }

    // An emulator has to be given the time to speak what it was sent before
    // it is ended, also when no mark tells how far it has got.
    void WaitForEmulator() {
        host::EmulatorProcess* emulator = session_.emulator();
        if (emulator == nullptr) return;
        const uint64_t deadline =
            clock_.NowMs() + host::MarkTracker::SpeakingAllowanceMs(marks_ ? 0 : charactersSent_);
        while (!emulator->Idle() && clock_.NowMs() < deadline) {
            CheckForStops();
            WaitForEvents(static_cast<int>(kIdleCheckMs), watch_.descriptor());
        }
    }

    const SayOptions& options_;
    DeviceSession& session_;
    const host::DriverLibrary& driver_;
    const host::DeviceWatch watch_;
    const bool marks_;
    SpeechFeeder feeder_;
    ClauseSource source_;
    const std::string flush_;
    ProgressDisplay display_;
    const Clock clock_;
    uint64_t total_ = 0;
    bool totalKnown_ = false;
    uint64_t charactersSent_ = 0;
    // The words sent and not yet known to be spoken, for the display.
    std::deque<std::string> inFlight_;
    uint64_t wordsDropped_ = 0;
};

TextInput OpenInput(const SayOptions& options) {
    if (!options.file.empty()) return TextInput::FromFile(options.file);
    if (!options.text.empty()) return TextInput::FromArguments(options.text);
    return TextInput::FromStandardInput();
}

}  // namespace

Command DeclareSay(CLI::App& program) {
    struct Parsed {
        SayOptions say;
        std::string marks = "word";
    };
    auto parsed = std::make_shared<Parsed>();
    SayOptions& say = parsed->say;
    CLI::App* command = program.add_subcommand("say", "Speak a text, showing how far speech has got");
    command->add_option("text", say.text, "The text (default: --file, else standard input)")->type_name("TEXT...");
    command->add_option("--file", say.file, "Speak the text of this file")->excludes("text")->type_name("FILE");
    command->add_option("--voice", say.voice.voice, "A voice, by the beginning of its name (see talvern voices)")
        ->type_name("NAME");
    command->add_option("--speed", say.voice.speed, "Speed, within the synthesizer's range (see talvern info)")
        ->type_name("N");
    command->add_option("--pitch", say.voice.pitch, "Pitch, within the synthesizer's range")->type_name("N");
    command->add_option("--volume", say.voice.volume, "Volume, within the synthesizer's range")->type_name("N");
    command->add_option("--language", say.voice.language, "A language by its whole name (see talvern languages)")
        ->type_name("NAME");
    // By name only: a transformer would take the enumeration's numbers too.
    command->add_option("--marks", parsed->marks, "Index marks after each word, each sentence, or none")
        ->check(CLI::IsMember({"word", "sentence", "none"}))
        ->capture_default_str();
    command->add_flag("--quiet", say.quiet, "Show no progress and no transcript");
    command->add_flag("--device-commands", say.deviceCommands,
                      "Pass the synthesizer's own commands in the text: \"@\" and what follows (@W9 sets speed 9) "
                      "reach it as commands instead of being spoken as a space; control characters never do");
    return {command, [parsed](const ConnectionOptions& connection) {
                const std::map<std::string, MarkMode> markModes{
                    {"word", MarkMode::Word}, {"sentence", MarkMode::Sentence}, {"none", MarkMode::None}};
                parsed->say.marks = markModes.at(parsed->marks);
                return RunSay(connection, parsed->say);
            }};
}

int RunSay(const ConnectionOptions& connection, const SayOptions& options) {
    TextInput input = OpenInput(options);
    const std::optional<uint64_t> total = input.CountWords();
    if (total == uint64_t{0}) {
        throw Failure{ExitCode::Usage, "nothing to say: give a text, --file FILE, or a text on standard input"};
    }
    CatchInterrupt();
    input.Start();

    DeviceSession session(connection);
    session.Open(host::EmulatorAudio::Auto);  // heard where the machine has sound
    const std::string settings = SettingsCommands(session.driver(), options.voice);
    SayRun run(options, input, session);
    run.Speak(total.value_or(0), total.has_value(), settings);

    const bool transcript = session.emulator() != nullptr && !options.quiet;
    if (transcript) std::cout << "The emulator's transcript, index events left out:\n";
    session.Close(transcript ? ShowWithoutIndexEvents : nullptr);
    std::cout << std::flush;
    if (OutputGone()) throw Failure{ExitCode::OutputClosed, "the output was closed"};
    return static_cast<int>(ExitCode::Success);
}

}  // namespace cli
