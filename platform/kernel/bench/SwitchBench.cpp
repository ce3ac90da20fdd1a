#include <benchmark/benchmark.h>

#include "platform/kernel/Kernel.h"

namespace {

// Two guest threads hand one token back and forth through two semaphores: every hand-over
// is one thread switch.
void BM_SemaphorePingPong(benchmark::State& state) {
    host::resetKernel();
    static SceUID ping, pong;
    static benchmark::State* st;
    st = &state;
    ping = sceKernelCreateSema("ping", 0, 0, 1, nullptr);
    pong = sceKernelCreateSema("pong", 0, 0, 1, nullptr);
    static bool done;
    done = false;
    host::startGuestThread("a", [] {
        for (auto _ : *st) {
            sceKernelSignalSema(ping, 1);
            sceKernelWaitSema(pong, 1, nullptr);
        }
        done = true;
        sceKernelSignalSema(ping, 1);
        return 0;
    });
    host::startGuestThread("b", [] {
        for (;;) {
            sceKernelWaitSema(ping, 1, nullptr);
            if (done)
                return 0;
            sceKernelSignalSema(pong, 1);
        }
    });
    host::runScheduler();
    // Two switches per iteration.
    state.counters["per_switch"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    host::resetKernel();
}
BENCHMARK(BM_SemaphorePingPong);

}  // namespace

BENCHMARK_MAIN();
