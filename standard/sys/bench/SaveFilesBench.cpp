// Packing and unpacking the two largest save files: a main slot (1,213,086 bytes of a season
// state) and the versus player list (3,267,768 bytes of 50 entries), each reported as a share
// of one 1/30 s frame. Each must take under one frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/SaveFiles.h"

namespace {

struct Heaps {
    // The memory manager starts on a freshly reset platform, and the season state is cleared and
    // then validated before a benchmark packs it.
    Heaps() {
        host::resetPlatform();
        GetMemoryManager().Init();
        sim_state_clear();
        sim_state_validate(sim_state());
    }
};

void Prepare() {
    // A function-local static runs the setup once per process, however often the library calls the
    // benchmarks.
    static Heaps heaps;
}

// The inverted rate is the time of one iteration divided by a frame: 10 ms against 1/30 s shows
// 0.3, and a value below 1 fits in a frame.
void FrameShare(benchmark::State& state) {
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PackMainSlot(benchmark::State& state) {
    Prepare();
    std::vector<MainSlotHeader> headers(16);
    SaveBuffer b;
    // Begun outside the loop and reused by each iteration, so obtaining and releasing the buffer
    // stay out of the timing.
    SaveBeginMainSlot(&b, 0);
    for (auto _ : state) {
        SavePackMainSlot(&b, headers.data(), &sim_state());
        benchmark::DoNotOptimize(b.length);
    }
    SaveBufferRelease(&b);
    FrameShare(state);
}
BENCHMARK(BM_PackMainSlot)->Unit(benchmark::kMillisecond);

void BM_UnpackMainSlot(benchmark::State& state) {
    Prepare();
    std::vector<MainSlotHeader> headers(16);
    SaveBuffer b;
    SaveBeginMainSlot(&b, 0);
    // One untimed pack gives the loop a packed file to read; the loop unpacks it over the state it
    // came from.
    SavePackMainSlot(&b, headers.data(), &sim_state());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveUnpackMainSlot(&sim_state(), &b));
    }
    SaveBufferRelease(&b);
    FrameShare(state);
}
BENCHMARK(BM_UnpackMainSlot)->Unit(benchmark::kMillisecond);

void BM_PackVersusPlayers(benchmark::State& state) {
    Prepare();
    // 50 entries of 64,192 bytes, 3,209,600 in all, are filled before the timing starts.
    std::vector<uint8_t> entries(50 * 64192, 0x5A);
    SaveBuffer b;
    SaveBeginVersusPlayers(&b);
    for (auto _ : state) {
        SavePackVersusPlayers(&b, entries.data());
        benchmark::DoNotOptimize(b.length);
    }
    SaveBufferRelease(&b);
    FrameShare(state);
}
BENCHMARK(BM_PackVersusPlayers)->Unit(benchmark::kMillisecond);

void BM_UnpackVersusPlayers(benchmark::State& state) {
    Prepare();
    std::vector<uint8_t> entries(50 * 64192, 0x5A);
    SaveBuffer b;
    SaveBeginVersusPlayers(&b);
    SavePackVersusPlayers(&b, entries.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveUnpackVersusPlayers(entries.data(), &b));
    }
    SaveBufferRelease(&b);
    FrameShare(state);
}
BENCHMARK(BM_UnpackVersusPlayers)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
