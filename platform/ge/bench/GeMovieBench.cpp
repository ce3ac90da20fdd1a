// A movie frame as the games draw it, reported as a multiple of the display's 60 frames a
// second ("x_realtime"): a clear of a 16-bit frame buffer and its depth, then a 480 x 272
// picture of 8888 texels (a 512 x 512 texture) drawn a texel to a pixel in eight strips of 64
// pixels, each a draw of two triangles, white, modulated, blended and depth-tested at one depth;
// on every core and on one thread; and on one thread without depth writes at a depth between two
// whole ones, as tarn's movie is drawn (each pixel's depth is then one of the two), over the
// buffer as it is cleared or, as in tarn's frames, over a clear of every bit held with a layer.
#include <benchmark/benchmark.h>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/ge/bench/GeBenchScreen.h"
#include "platform/mem/GuestMemory.h"

namespace {

constexpr uint32_t kList = 0x08900000;
constexpr uint32_t kData = 0x08A00000;
constexpr uint32_t kPicture = 0x08C00000;  // 512 x 512 8888

struct StripVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

void movieFrame(benchmark::State& state, int threads, float depth = 40000.0f,
                bool depthWrites = true, bool layer = false) {
    gebench::freshGe();
    ge::setRasterThreads(threads);
    auto* picture = static_cast<uint32_t*>(guest::toHost(kPicture));
    for (int i = 0; i < 512 * 512; ++i)
        picture[i] = 0xff000000u | (uint32_t(i * 2654435761u) >> 8);
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    gebench::screenBuffers(GU_PSM_5551, 0x88000);
    sceGuClearColor(0xff000000u);
    sceGuClearDepth(0);
    // Over a held clear every bit of the pixels is cleared, the alpha bit too.
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_FAST_CLEAR_BIT |
               (layer ? GU_STENCIL_BUFFER_BIT : 0));
    if (layer) {
        // A one-colour layer before the picture, as a menu draws.
        struct Flat {
            uint32_t colour;
            float x, y, z;
        };
        auto* f = static_cast<Flat*>(guest::toHost(kData + 0x10000));
        f[0] = {0xff204060u, 0, 0, 0};
        f[1] = {0xff204060u, 8, 0, 0};
        f[2] = {0xff204060u, 0, 8, 0};
        sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 3, nullptr,
                       f);
    }
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    sceGuSetMatrix(GU_PROJECTION, &id);
    sceGuSetMatrix(GU_VIEW, &id);
    sceGuSetMatrix(GU_MODEL, &id);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuDepthMask(depthWrites ? 0 : 1);
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 512, 512, 512, picture);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    auto* v = static_cast<StripVertex*>(guest::toHost(kData));
    for (int k = 0; k < 8; ++k) {
        const float xa = 64.0f * float(k), xb = xa + 64.0f;
        const float xs[4] = {xa, xa, xb, xb}, ys[4] = {0, 272, 0, 272};
        for (int c = 0; c < 4; ++c)
            v[k * 4 + c] = {xs[c] / 512.0f,  ys[c] / 512.0f,  0xffffffffu,
                            xs[c] / 240 - 1, 1 - ys[c] / 136, (32767.5f - depth) / 32767.5f};
        sceGuDrawArray(GU_TRIANGLE_STRIP,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 4,
                       nullptr, v + k * 4);
    }
    sceGuFinish();
    const uint64_t before = host::geDrawnPixels();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    state.counters["pixels"] = double(host::geDrawnPixels() - before) / double(state.iterations());
    ge::setRasterThreads(0);
}

void BM_MovieFrame(benchmark::State& state) {
    movieFrame(state, 0);
}
BENCHMARK(BM_MovieFrame)->UseRealTime();

void BM_MovieFrameOneThread(benchmark::State& state) {
    movieFrame(state, 1);
}
BENCHMARK(BM_MovieFrameOneThread)->UseRealTime();

void BM_MovieFrameBetweenDepths(benchmark::State& state) {
    movieFrame(state, 1, 40000.375f, false);
}
BENCHMARK(BM_MovieFrameBetweenDepths)->UseRealTime();

void BM_MovieFrameOverAHeldClear(benchmark::State& state) {
    movieFrame(state, 1, 40000.375f, false, true);
}
BENCHMARK(BM_MovieFrameOverAHeldClear)->UseRealTime();

}  // namespace
