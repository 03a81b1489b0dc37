// Speak's cost per byte with no port open, against the floor for this work:
// a plain loop that copies the same text through a 256-byte table. Prints
// both and their ratio in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "driver/talvern_tts.h"

namespace {

// A screen reader's kind of text: words, punctuation and an index mark
// after every word.
std::string SampleText(size_t bytes) {
    std::string text;
    for (int word = 1; text.size() < bytes; ++word) text += "speech \x1b" + std::to_string(word % 1000) + "\x1b ";
    text.resize(bytes);
    return text;
}

void SpeakWithoutPort(benchmark::State& state) {
    static TalvernTTS driver;  // no port: Speak does all its work but the write
    const std::string text = SampleText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(driver.Speak(text.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void CopyThroughTable(benchmark::State& state) {
    const OemTable table;
    const std::string text = SampleText(static_cast<size_t>(state.range(0)));
    std::vector<char> out(text.size() + 1);
    for (auto _ : state) {
        for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(table.Entry(static_cast<uint8_t>(text[i])));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(SpeakWithoutPort)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(CopyThroughTable)->Arg(64)->Arg(4096)->Arg(1 << 20);

// Keeps each run's CPU time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"64", "4096", "1048576"}) {
        const double speak = reporter.cpuTimes[std::string("SpeakWithoutPort/") + size];
        const double floor = reporter.cpuTimes[std::string("CopyThroughTable/") + size];
        if (floor > 0) std::printf("Speak / table copy, %s bytes: %.2f\n", size, speak / floor);
    }
    benchmark::Shutdown();
    return 0;
}
