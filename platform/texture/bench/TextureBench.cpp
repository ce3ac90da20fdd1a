// Texels sampled per second over a 480x272 screen covered by a repeating 32x32 texture, as the
// GE's 2D menus draw them: 8888, CLUT8 swizzled and DXT1, with nearest and linear filtering.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/texture/TextureSampler.h"

namespace {

// Times two routes to the same texels: sampleTexture() reading guest memory for each pixel, and a
// PreparedTexture reading levels a TextureCache has decoded. Each benchmark picks a format and
// filter, makeTexture() writes the texels and builds the state before the timed loop starts, and
// one iteration covers one screen. The guest texels and g_clut are shared and refilled by each
// run, so a state is good only until the next makeTexture().
constexpr uint32_t kTexAddr = guest::kUserBase + 0x200000;
constexpr uint32_t kSize = 32;
// Static because the state keeps only a pointer to it after makeTexture() returns; the sampler
// needs the full 1024 bytes.
alignas(4) uint8_t g_clut[1024];

host::TextureState makeTexture(host::TextureFormat format) {
    host::TextureState s;
    s.format = format;
    s.levels[0] = {kTexAddr, kSize, kSize, kSize};
    // The 4096 bytes written are what 32x32 texels of 8888 take; CLUT8 reads the first 1024 and
    // DXT1 the first 512.
    uint8_t* texels = static_cast<uint8_t*>(guest::toHost(kTexAddr));
    // A fixed seed gives every run the same texels, so timings compare like with like.
    uint32_t x = 12345;
    for (uint32_t i = 0; i < kSize * kSize * 4; ++i) {
        x = x * 1664525u + 1013904223u;
        texels[i] = uint8_t(x >> 24);
    }
    for (uint32_t i = 0; i < 1024; ++i)
        g_clut[i] = uint8_t(i * 37);
    // Shift, mask, start and CLUT format keep their defaults, so an index byte selects one of 256
    // 8888 entries directly.
    if (format == host::TextureFormat::Clut8) {
        s.swizzled = true;
        s.clutCache = g_clut;
    }
    return s;
}

void sampleScreen(benchmark::State& st, host::TextureFormat format, host::TextureFilter filter) {
    host::TextureState s = makeTexture(format);
    // With both filters equal, it does not matter whether a level of detail of 0 counts as
    // minifying or magnifying.
    s.magFilter = s.minFilter = filter;
    uint32_t sum = 0;
    for (auto _ : st) {
        for (int y = 0; y < 272; ++y) {
            const float v = (float(y % kSize) + 0.3f) / kSize;
            for (int x = 0; x < 480; ++x) {
                // The 0.3 puts samples off the texel centres, so linear filtering really mixes: at
                // x = 0 the coordinate is 76 - 144 = -68 in 1/256 texel, which reads texels 31 and
                // 0 with weight 176/256 on texel 0.
                const float u = (float(x % kSize) + 0.3f) / kSize;
                const host::Rgba c = host::sampleTexture(s, u, v, 0.0f);
                sum += c.r + c.a;
            }
        }
    }
    // Using the sum keeps the compiler from dropping the sampling loops.
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(st.iterations() * 480 * 272);
    st.counters["frames/s"] =
        benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}

// The same through a prepared texture and the decoded-texture cache, prepared once per
// 32x32 sprite as the GE does once per primitive.
void sampleScreenPrepared(benchmark::State& st, host::TextureFormat format,
                          host::TextureFilter filter) {
    host::TextureState s = makeTexture(format);
    s.magFilter = s.minFilter = filter;
    host::TextureCache cache;
    host::PreparedTexture p;
    uint32_t sum = 0;
    for (auto _ : st) {
        // The first prepare() after this compares the level with guest memory again; the bytes
        // never change between frames, so the decoded texels are kept. It must come before
        // prepare(), since a flush ends a prepared texture's validity.
        cache.flush();
        for (int sy = 0; sy < 272; sy += kSize) {
            for (int sx = 0; sx < 480; sx += kSize) {
                // Runs 15 x 9 = 135 times per screen.
                p.prepare(s, cache);
                // 272 is not a multiple of 32, so the last sprite row is cut to 16 lines (256 to
                // 271).
                for (int y = sy; y < std::min(sy + int(kSize), 272); ++y) {
                    const float v = (float(y - sy) + 0.3f) / kSize;
                    for (int x = sx; x < std::min(sx + int(kSize), 480); ++x) {
                        const float u = (float(x - sx) + 0.3f) / kSize;
                        const host::Rgba c = p.sample(u, v, 0.0f);
                        sum += c.r + c.a;
                    }
                }
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(st.iterations() * 480 * 272);
    st.counters["frames/s"] =
        benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}

void BM_Sample8888Nearest(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::T8888, host::TextureFilter::Nearest);
}
void BM_Sample8888Linear(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::T8888, host::TextureFilter::Linear);
}
// makeTexture() turns swizzling on for this format alone.
void BM_SampleClut8SwizzledNearest(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::Clut8, host::TextureFilter::Nearest);
}
void BM_SampleClut8SwizzledLinear(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::Clut8, host::TextureFilter::Linear);
}
void BM_SampleDxt1Nearest(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::Dxt1, host::TextureFilter::Nearest);
}
void BM_SampleDxt1Linear(benchmark::State& st) {
    sampleScreen(st, host::TextureFormat::Dxt1, host::TextureFilter::Linear);
}

void BM_Prepared8888Nearest(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::T8888, host::TextureFilter::Nearest);
}
void BM_Prepared8888Linear(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::T8888, host::TextureFilter::Linear);
}
void BM_PreparedClut8SwizzledNearest(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::Clut8, host::TextureFilter::Nearest);
}
void BM_PreparedClut8SwizzledLinear(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::Clut8, host::TextureFilter::Linear);
}
void BM_PreparedDxt1Nearest(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::Dxt1, host::TextureFilter::Nearest);
}
void BM_PreparedDxt1Linear(benchmark::State& st) {
    sampleScreenPrepared(st, host::TextureFormat::Dxt1, host::TextureFilter::Linear);
}

BENCHMARK(BM_Sample8888Nearest);
BENCHMARK(BM_Sample8888Linear);
BENCHMARK(BM_SampleClut8SwizzledNearest);
BENCHMARK(BM_SampleClut8SwizzledLinear);
BENCHMARK(BM_SampleDxt1Nearest);
BENCHMARK(BM_SampleDxt1Linear);
BENCHMARK(BM_Prepared8888Nearest);
BENCHMARK(BM_Prepared8888Linear);
BENCHMARK(BM_PreparedClut8SwizzledNearest);
BENCHMARK(BM_PreparedClut8SwizzledLinear);
BENCHMARK(BM_PreparedDxt1Nearest);
BENCHMARK(BM_PreparedDxt1Linear);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
