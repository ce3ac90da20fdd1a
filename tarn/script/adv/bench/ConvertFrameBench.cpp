// The movie player's frame conversion at the title movies' size: a 480 x 272 kit frame copied
// row by row into a locked 512-wide surface. "frame_share" is its time as a share of one frame
// at 30 frames a second; it must stay below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tarn/script/adv/MoviePlayer.h"

namespace {

void BM_ConvertFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> frame(480 * 272 * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i * 31u);
    std::vector<uint8_t> surface(512 * 512 * 4);
    const Clock::time_point begin = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MoviePlayer::CopyFrame(surface.data(), 512, 512, 512, frame.data(), 480, 272, 480 * 4));
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.counters["frame_share"] =
        state.iterations() ? seconds / double(state.iterations()) * 30.0 : 0.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * 480 * 272 * 4);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
