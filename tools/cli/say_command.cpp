#include "say_command.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "ansi_text.h"
#include "emulator_process.h"
#include "exit_codes.h"
#include "index_listener.h"
#include "interrupt.h"
#include "line_speed.h"
#include "progress_display.h"
#include "speech_feeder.h"
#include "voice_settings.h"

namespace cli {

namespace {

using host::Entry;

// Between two position queries; also how soon Ctrl-C is noticed.
constexpr std::chrono::milliseconds kPollInterval{50};
// At most this many words are shown as being spoken now.
constexpr size_t kWordsShown = 8;

std::string ReadText(const SayOptions& options) {
    if (!options.file.empty()) {
        std::ifstream file(options.file, std::ios::binary);
        if (!file) throw Failure{ExitCode::File, "cannot read " + options.file};
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!options.text.empty()) {
        std::string joined;
        for (const std::string& part : options.text) joined += (joined.empty() ? "" : " ") + part;
        return joined;
    }
    std::stringstream input;
    input << std::cin.rdbuf();
    return input.str();
}

// The words as the driver takes them: in the ANSI code page. Text from a
// Linux terminal or file is UTF-8 as a rule; Windows passes ANSI already.
std::vector<std::string> ForDriver(const std::vector<std::string>& words) {
#ifdef _WIN32
    return words;
#else
    std::vector<std::string> converted;
    converted.reserve(words.size());
    for (const std::string& word : words) converted.push_back(IsUtf8(word) ? Utf8ToAnsi(word) : word);
    return converted;
#endif
}

// One clause as the driver's Speak takes it: the words, an index mark after
// each marked word, and a flush so that the synthesizer starts on it.
std::string ClauseText(const host::DriverLibrary& driver, const std::vector<std::string>& words, const Clause& clause,
                       uint32_t firstMark, const std::string& flush) {
    std::string text;
    auto mark = clause.marksAfter.begin();
    uint32_t number = firstMark;
    for (size_t word = clause.firstWord; word < clause.firstWord + clause.wordCount; ++word) {
        if (word > clause.firstWord) text += ' ';
        text += words[word];
        if (mark != clause.marksAfter.end() && *mark == word) {
            text += driver.IndexCommand(number++);
            ++mark;
        }
    }
    return text + flush;
}

std::string WordsFrom(const std::vector<std::string>& words, size_t first, size_t count) {
    std::string shown;
    for (size_t i = first; i < first + std::min(count, kWordsShown) && i < words.size(); ++i) {
        shown += (shown.empty() ? "" : " ") + words[i];
    }
    if (count > kWordsShown) shown += " ...";
    return shown;
}

// The emulator's log as a reader wants it after the progress: without the
// index marks and position queries, which the progress has shown.
std::string WithoutIndexEvents(const std::string& transcript) {
    std::istringstream lines(transcript);
    std::string shown, line;
    while (std::getline(lines, line)) {
        const size_t event = line.find(' ') + 1;  // after the time
        if (line.compare(event, 6, "index-") != 0) shown += line + '\n';
    }
    return shown;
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

[[noreturn]] void Stop(const host::DriverLibrary& driver, ExitCode code, const std::string& message) {
    driver.StopSpeech();
    throw Failure{code, message};
}

// An emulator has to be given the time to speak what it was sent before it
// is ended, also when no mark tells how far it has got.
void WaitForEmulator(const DeviceSession& session, const Clock& clock, uint64_t allowanceMs) {
    EmulatorProcess* emulator = session.emulator();
    if (emulator == nullptr) return;
    const uint64_t deadline = clock.NowMs() + allowanceMs;
    while (!emulator->Idle() && clock.NowMs() < deadline) {
        if (Interrupted()) Stop(session.driver(), ExitCode::Interrupted, "stopped");
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

int RunSay(const ConnectionOptions& connection, const SayOptions& options) {
    const std::vector<std::string> shownWords = SplitWords(ReadText(options));
    if (shownWords.empty()) {
        throw Failure{ExitCode::Usage, "nothing to say: give a text, --file FILE, or a text on standard input"};
    }
    const std::vector<std::string> words = ForDriver(shownWords);

    CatchInterrupt();
    DeviceSession session(connection);
    session.Open();
    const host::DriverLibrary& driver = session.driver();
    const std::string settings = SettingsCommands(
        driver, VoiceChoice{options.voice, options.language, options.speed, options.pitch, options.volume});

    const bool marks = options.marks != MarkMode::None;
    FeedSettings feed;
    feed.wordsCapacity = driver.Call<uint16_t>(Entry::GetWordsCapacity);
    feed.wordsForceSpeak = driver.Call<uint16_t>(Entry::GetWordsForceSpeak);
    feed.bitsPerSecond = LineSpeedOf(session.portDescription());
    SpeechFeeder feeder(words,
                        PlanClauses(words,
                                    {driver.Call<int32_t>(Entry::GetMinWordsInClause),
                                     driver.Call<int32_t>(Entry::GetMaxWordsInClause)},
                                    options.marks),
                        feed, marks);
    const std::string flush = driver.Text(Entry::FlushCommand);

    ProgressDisplay display(StyleForStandardOutput(options.quiet), std::cout, TerminalWidth());
    if (!marks) display.Note("speaking without index marks (--marks none): no progress to show");
    IndexListener listener(driver);
    const Clock clock;
    const size_t total = feeder.WordsTotal();
    std::string prefix = settings;
    while (!feeder.Finished()) {
        if (Interrupted()) {
            Stop(driver, ExitCode::Interrupted,
                 "stopped after " + std::to_string(feeder.WordsSpoken()) + " of " + std::to_string(total) + " words");
        }
        while (!Interrupted()) {
            const auto batch = feeder.Next();
            if (!batch) break;
            const std::string text =
                prefix + ClauseText(driver, words, feeder.clauses()[batch->clause], batch->firstMark, flush);
            driver.Speak(text);
            feeder.Sent(*batch, text.size(), clock.NowMs());
            prefix.clear();
        }
        if (Interrupted() || !feeder.HasPendingMarks()) continue;
        const uint64_t started = clock.NowMs();
        feeder.QueryAnswered(started, listener.Query());
        display.Update(feeder.WordsSpoken(), total, WordsFrom(shownWords, feeder.WordsSpoken(), feeder.WordsInSpeech()));
        if (feeder.TimedOut(clock.NowMs())) {
            Stop(driver, ExitCode::TimedOut,
                 "the synthesizer stopped reporting progress after " + std::to_string(feeder.WordsSpoken()) + " of " +
                     std::to_string(total) + " words: check that it is on, and its cable and port settings");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (marks) display.Finish(feeder.WordsSpoken(), total);

    size_t characters = 0;
    for (const std::string& word : words) characters += word.size() + 1;
    WaitForEmulator(session, clock, marks ? SpeechFeeder::StallAllowanceMs(0) : SpeechFeeder::StallAllowanceMs(characters));
    const std::string transcript = session.Close();
    if (!transcript.empty() && !options.quiet) {
        std::cout << "The emulator's transcript, index events left out:\n"
                  << WithoutIndexEvents(transcript) << std::flush;
    }
    return static_cast<int>(ExitCode::Success);
}

}  // namespace cli
