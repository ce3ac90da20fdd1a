// The frame hash a headless run pays on every presented frame with --frame-hashes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"

namespace {

// A displayed 480x272 buffer in its 512-pixel stride, in 8888 and in 565.
void BM_FrameHash(benchmark::State& state) {
    const int format = int(state.range(0));
    const size_t pixelBytes = format == 3 ? 4 : 2;
    std::vector<uint8_t> vram(512 * 272 * pixelBytes);
    for (size_t i = 0; i < vram.size(); ++i)
        vram[i] = uint8_t(i * 7 + (i >> 9));
    const host::FrameView view{vram.data(), 480, 272, 512, format};
    for (auto _ : state)
        benchmark::DoNotOptimize(host::frameHash(view));
    state.SetBytesProcessed(int64_t(state.iterations()) * 480 * 272 * int64_t(pixelBytes));
}
BENCHMARK(BM_FrameHash)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
