// CPU time of CommPort::Read waiting out its limit with no input, on the
// slave side of a pseudo-terminal: the read waits in poll, so it should
// cost a small share of one core (the target is under 5%).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "serial/comm_port.h"

namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ReadWithNoInput(benchmark::State& state) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CommPort port;
    if (port.Open((std::string(ptsname(master)) + ":9600,n,8,1").c_str()) != 1) {
        state.SkipWithError("the port did not open");
        close(master);
        return;
    }
    const auto timeLimit = static_cast<uint32_t>(state.range(0));
    char buffer[16];
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wallStart = Seconds(CLOCK_MONOTONIC);
        benchmark::DoNotOptimize(port.Read(buffer, sizeof buffer, timeLimit));
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        wall += Seconds(CLOCK_MONOTONIC) - wallStart;
    }
    state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
    port.Close();
    close(master);
}

BENCHMARK(ReadWithNoInput)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
