// The speaking engine's planner on one long text item, as a host that is
// given a book at once hands it over: it must stay linear in the text's
// length (8 MB well under 0.5 s).
#include <benchmark/benchmark.h>

#include <string>

#include "speech/sequence_plan.h"

namespace {

void PlanOneText(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) text += "A sentence of plain words, spoken as it comes. ";
    const host::speech::Sequence sequence{1, {host::speech::Item::Text(text)}};
    const host::DeviceProfile profile;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host::speech::PlanSequence(sequence, {}, profile, 120));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(PlanOneText)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
