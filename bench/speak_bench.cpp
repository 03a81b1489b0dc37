// Speak's time per byte with no port open, against the floor for this work:
// a plain loop that copies the same text through the same table. Each
// iteration times a batch of Speak calls and then a batch of floor copies, so
// both see the same machine state; the counters give their speeds and
// "x_floor", Speak's time over the floor's. (An iteration's own time, in the
// Time column, covers both batches.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "driver/talvern_tts.h"
#include "speak_cases.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void SpeakAgainstFloor(benchmark::State& state, speak_cases::Case textCase) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    TalvernTTS driver;  // no port: Speak does all its work but the write
    if (textCase.everyByteChanged) speak_cases::ChangeEveryByte(driver.oemTable);
    const std::string text = speak_cases::Text(bytes, textCase.marked);
    std::vector<char> copy(bytes);
    // Enough calls per timed batch that the clock's own cost does not count.
    const size_t batch = bytes >= (1 << 16) ? 1 : (1 << 16) / bytes;

    double speakSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point speakStart = Clock::now();
        for (size_t i = 0; i < batch; ++i) benchmark::DoNotOptimize(driver.Speak(text.c_str()));
        speakSeconds += SecondsSince(speakStart);

        const Clock::time_point floorStart = Clock::now();
        for (size_t i = 0; i < batch; ++i) {
            speak_cases::CopyThroughTable(driver.oemTable, text.data(), bytes, copy.data());
            benchmark::ClobberMemory();
        }
        floorSeconds += SecondsSince(floorStart);
    }
    const double bytesEach = static_cast<double>(state.iterations()) * static_cast<double>(batch * bytes);
    state.counters["speak_MB/s"] = bytesEach / speakSeconds / 1e6;
    state.counters["floor_MB/s"] = bytesEach / floorSeconds / 1e6;
    state.counters["x_floor"] = speakSeconds / floorSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    for (const speak_cases::Case& textCase : speak_cases::kCases) {
        benchmark::RegisterBenchmark((std::string("Speak/") + textCase.name).c_str(), SpeakAgainstFloor, textCase)
            ->Arg(64)
            ->Arg(4096)
            ->Arg(1 << 20)
            ->Arg(10 << 20);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
