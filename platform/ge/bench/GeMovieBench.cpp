// A movie frame as the games draw it, reported as a multiple of the display's 60 frames a
// second ("x_realtime"): a clear of a 16-bit frame buffer and its depth, then a 480 x 272
// picture of 8888 texels (a 512 x 512 texture) drawn a texel to a pixel in eight strips of 64
// pixels, each a draw of two triangles, white, modulated, blended and depth-tested at one depth;
// on every core and on one thread; and on one thread without depth writes at a depth between two
// whole ones, as tarn's movie is drawn (each pixel's depth is then one of the two), over the
// buffer as it is cleared or, as in tarn's frames, over a clear of every bit held with a layer.
// A battle frame as tarn draws its close-up: that picture (the map) without depth writes, then a
// 256 x 256 square of a 16 x 16 linear-filtered texture blended over it, and a model of 48 small
// perspective triangles from a 16 x 16 nearest texture written by the fixed white-over-black
// blend, with 24 more added by fixed white and white.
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

// Starts the list with the picture's clear and strips.
void pictureList(int threads, float depth, bool depthWrites, bool layer) {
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
}

// Runs the list for the benchmark's frames.
void runFrames(benchmark::State& state) {
    sceGuFinish();
    const uint64_t before = host::geDrawnPixels();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    state.counters["pixels"] = double(host::geDrawnPixels() - before) / double(state.iterations());
    ge::setRasterThreads(0);
}

void movieFrame(benchmark::State& state, int threads, float depth = 40000.0f,
                bool depthWrites = true, bool layer = false) {
    pictureList(threads, depth, depthWrites, layer);
    runFrames(state);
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

void battleFrame(benchmark::State& state, int threads) {
    pictureList(threads, 40000.375f, false, true);
    constexpr uint32_t kShade = 0x08B00000, kSkin = 0x08B00400;  // 16 x 16 8888 each
    auto* shade = static_cast<uint32_t*>(guest::toHost(kShade));
    auto* skin = static_cast<uint32_t*>(guest::toHost(kSkin));
    for (int i = 0; i < 256; ++i) {
        shade[i] = (uint32_t(i * 2654435761u) >> 8) | (uint32_t(i) << 24);
        skin[i] = 0xff000000u | uint32_t(i * 40503u);
    }
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 16, 16, 16, shade);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    auto* v = static_cast<StripVertex*>(guest::toHost(kData + 0x20000));
    const float xs[4] = {112, 112, 368, 368}, ys[4] = {8, 264, 8, 264};
    for (int c = 0; c < 4; ++c)
        v[c] = {xs[c] / 256.0f,  ys[c] / 256.0f,  0xffffffffu,
                xs[c] / 240 - 1, 1 - ys[c] / 136, 0.0f};
    sceGuDrawArray(GU_TRIANGLE_STRIP,
                   GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 4,
                   nullptr, v);
    // The model, 3 x 4 quads of 10 x 7 pixels, nearer at the top, in perspective.
    const float n = 0.5f, f = 500;
    const ScePspFMatrix4 persp{{1.0f / 1.76f, 0, 0, 0},
                               {0, 1, 0, 0},
                               {0, 0, -(f + n) / (f - n), -1},
                               {0, 0, -2 * f * n / (f - n), 0}};
    sceGuSetMatrix(GU_PROJECTION, &persp);
    sceGuTexImage(0, 16, 16, 16, skin);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    auto* m = v + 4;
    for (int quad = 0; quad < 36; ++quad) {
        const float x = float(quad % 6) * 10.0f - 30.0f, y = float(quad / 6) * 7.0f - 21.0f;
        const float qx[4] = {x, x, x + 10, x + 10}, qy[4] = {y, y + 7, y, y + 7};
        for (int c = 0; c < 4; ++c) {
            const float z = 280.0f + qy[c] * 0.5f;
            m[quad * 4 + c] = {0, 0, 0xffffffffu, qx[c] * 1.76f * z / 240, -qy[c] * z / 136, -z};
        }
    }
    sceGuBlendFunc(GU_ADD, GU_FIX, GU_FIX, 0xffffff, 0x000000);
    for (int quad = 0; quad < 24; ++quad)
        sceGuDrawArray(GU_TRIANGLE_STRIP,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 4,
                       nullptr, m + quad * 4);
    sceGuBlendFunc(GU_ADD, GU_FIX, GU_FIX, 0xffffff, 0xffffff);
    for (int quad = 24; quad < 36; ++quad)
        sceGuDrawArray(GU_TRIANGLE_STRIP,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 4,
                       nullptr, m + quad * 4);
    runFrames(state);
}

void BM_BattleFrame(benchmark::State& state) {
    battleFrame(state, 0);
}
BENCHMARK(BM_BattleFrame)->UseRealTime();

void BM_BattleFrameOneThread(benchmark::State& state) {
    battleFrame(state, 1);
}
BENCHMARK(BM_BattleFrameOneThread)->UseRealTime();

}  // namespace
