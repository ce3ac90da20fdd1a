// Throughput of the software GE: textured 32x32 sprites filling the 480x272 screen (2D menus),
// lit, textured, depth-tested triangles (3D scenes) and small linear-filtered text glyphs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/ge/bench/GeBenchScreen.h"
#include "platform/mem/GuestMemory.h"

namespace {

// The main list may take 0x100000 bytes, so it can reach exactly up to kData; vertices then have
// 0x200000 bytes before kTex.
constexpr uint32_t kList = 0x08900000;
constexpr uint32_t kData = 0x08A00000;
constexpr uint32_t kTex = 0x08C00000;

// Member order and sizes must match the vertex type given to sceGuDrawArray: texture, colour,
// position. `pad` fills the 14 bytes of data up to the 16-byte stride.
struct Sprite2D {
    uint16_t u, v;
    uint32_t colour;
    int16_t x, y, z, pad;
};
struct Vertex3D {
    float u, v;
    float nx, ny, nz;
    float x, y, z;
};

void setUp() {
    gebench::freshGe();
    auto* t = static_cast<uint32_t*>(guest::toHost(kTex));
    // The top 24 bits of the product become the colour, so neighbouring texels differ; alpha stays
    // 0xff.
    for (int i = 0; i < 32 * 32; ++i)
        t[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
}

// Writes commands into the list being recorded, so it must come after sceGuStart. Later commands
// in the same list can override it, as the glyphs do with their own texture.
void commonState() {
    gebench::screenBuffers();
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 32, 32, 32, guest::toHost(kTex));
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
}

void BM_TexturedSprites32(benchmark::State& state) {
    setUp();
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    commonState();
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    int sprites = 0;
    auto* v = static_cast<Sprite2D*>(guest::toHost(kData));
    // 9 rows of 15 make 135 sprites. The last row spans y 256 to 288, so its lower half lies below
    // the 272-row screen, yet each sprite still counts as one item.
    for (int y = 0; y < 272; y += 32)
        for (int x = 0; x < 480; x += 32, ++sprites) {
            v[2 * sprites] = {0, 0, 0xffffffff, int16_t(x), int16_t(y), 0, 0};
            v[2 * sprites + 1] = {32, 32, 0xffffffff, int16_t(x + 32), int16_t(y + 32), 0, 0};
        }
    sceGuDrawArray(GU_SPRITES, GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D,
                   2 * sprites, nullptr, v);
    sceGuFinish();
    // The list is recorded once, outside the timing. It holds the address of the vertices, not a
    // copy, so they must stay in place while it is executed again.
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    state.SetItemsProcessed(int64_t(state.iterations()) * sprites);
    state.counters["screens/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TexturedSprites32);

void BM_LitTexturedDepthTriangles(benchmark::State& state) {
    setUp();
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    commonState();
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    sceGuEnable(GU_LIGHT1);
    ScePspFVector3 l0{0.3f, 0.5f, 1}, l1{0, 0, 2};
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &l0);
    sceGuLight(1, GU_POINTLIGHT, GU_DIFFUSE, &l1);
    sceGuLightColor(0, GU_DIFFUSE | GU_SPECULAR, 0xffc0c0c0);
    sceGuLightColor(1, GU_DIFFUSE, 0xff4080ff);
    // Falloff is 1 / (1 + 0.2 d): the light at z = 2 is about 4 from the middle of the mesh, which
    // gives about 0.56.
    sceGuLightAtt(1, 1, 0.2f, 0);
    sceGuAmbient(0xff202020);
    sceGuMaterial(GU_AMBIENT | GU_DIFFUSE | GU_SPECULAR, int(0xffffffff));
    sceGuSpecular(8);
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float n = 1, f = 100;
    // Each row here is a matrix column. Clip w is -z, and z = -1 and z = -100 map to -1 and 1
    // after the divide.
    const ScePspFMatrix4 proj{{1.0f / 1.76f, 0, 0, 0},
                              {0, 1, 0, 0},
                              {0, 0, -(f + n) / (f - n), -1},
                              {0, 0, -2 * f * n / (f - n), 0}};
    sceGuSetMatrix(GU_PROJECTION, &proj);
    sceGuSetMatrix(GU_VIEW, &id);
    sceGuSetMatrix(GU_MODEL, &id);
    // A 40x24 grid of quads (1920 triangles, about 60 pixels each), as a 3D scene's mesh.
    constexpr int gx = 40, gy = 24;
    auto* v = static_cast<Vertex3D*>(guest::toHost(kData));
    int k = 0;
    for (int j = 0; j < gy; ++j)
        for (int i = 0; i < gx; ++i) {
            // A corner depends only on its grid position, so neighbouring quads meet without
            // cracks. z stays within -2.3 to -1.7, clear of the near plane at -1.
            auto at = [&](int a, int b) {
                float x = -1.7f + 3.4f * float(a) / gx, y = -1 + 2.0f * float(b) / gy;
                float z = -2.0f - 0.3f * std::sin(float(a) * 0.5f) * std::cos(float(b) * 0.4f);
                return Vertex3D{float(a) / 4, float(b) / 4, 0, 0, 1, x, y, z};
            };
            Vertex3D q[4] = {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)};
            // Both triangles share the diagonal 1-2 and wind the same way. Corners are repeated
            // rather than indexed: 5760 vertices in all.
            for (int idx : {0, 1, 2, 2, 1, 3})
                v[k++] = q[idx];
        }
    sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_NORMAL_32BITF | GU_VERTEX_32BITF, k,
                   nullptr, v);
    sceGuFinish();
    for (auto _ : state) {
        // This small list lies 0x80000 into the main list's space, so the main list must stay
        // shorter than that. Its recording is timed too. Clearing depth to 0 lets the first pixel
        // at any place pass GU_GEQUAL.
        sceGuStart(GU_SEND, guest::toHost(kList + 0x80000), 0x1000);
        sceGuClearDepth(0);
        sceGuClear(GU_DEPTH_BUFFER_BIT);
        sceGuFinish();
        host::geExecuteList(kList + 0x80000);
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * (k / 3));
}
BENCHMARK(BM_LitTexturedDepthTriangles);

// Text as the menus draw it: 400 glyphs of 2 to 7 x 14 pixels, each 17 texels high from cells
// all over a 512 x 512 4-bit font page, linear-filtered, modulated and blended.
void BM_TextGlyphs(benchmark::State& state) {
    setUp();
    constexpr uint32_t kFont = 0x08D00000, kClut = 0x08CF0000;
    auto* page = static_cast<uint8_t*>(guest::toHost(kFont));
    // Two texels share a byte, so the page takes 131072 bytes.
    for (int i = 0; i < 512 * 512 / 2; ++i)
        page[i] = uint8_t(i * 2654435761u >> 24);
    auto* clut = static_cast<uint32_t*>(guest::toHost(kClut));
    // Entries are white with alpha from 0 to 255 in steps of 17 (entry 8 gives 136), so the text's
    // colour comes from the vertices.
    for (int i = 0; i < 16; ++i)
        clut[i] = uint32_t(i * 17) << 24 | 0xffffff;
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    commonState();
    sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
    sceGuClutLoad(2, clut);
    sceGuTexMode(GU_PSM_T4, 0, 0, 0);
    sceGuTexImage(0, 512, 512, 512, page);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    struct Glyph {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    constexpr int kGlyphs = 400;
    auto* v = static_cast<Glyph*>(guest::toHost(kData));
    uint32_t seed = 1;
    // The fixed seed gives the same glyphs on every run. The shift drops the low bits, which
    // repeat soonest in such a generator.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < kGlyphs; ++i) {
        // The ranges keep glyphs on the screen and inside the page: x + w is at most 476, y + 14
        // at most 269, u at most 507.4 and t at most 506.
        const float w = float(2 + next() % 6), x = float(next() % 470), y = float(next() % 256);
        const float u = float(next() % 500), t = float(next() % 490);
        v[2 * i] = {u, t, 0xffe0c0a0u, x, y, 0};
        v[2 * i + 1] = {u + w * 1.2f, t + 17, 0xffe0c0a0u, x + w, y + 14, 0};
    }
    sceGuDrawArray(GU_SPRITES,
                   GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                   2 * kGlyphs, nullptr, v);
    sceGuFinish();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    state.SetItemsProcessed(int64_t(state.iterations()) * kGlyphs);
}
BENCHMARK(BM_TextGlyphs);

}  // namespace

BENCHMARK_MAIN();
