// Whole frames through the software GE, each reported as a multiple of the display's 60 frames
// a second ("x_realtime"): a full-screen clear; a menu-like frame (clear, 200 alpha-blended
// textured sprites, 2,000 glyph quads from a 4-bit CLUT texture); a season screen's frame (a
// clear, one-colour panels and a few glyphs, into two frame buffers in turn); a 3D frame (5,000
// lit, textured, depth-tested, skinned triangles of a match scene's sizes), on every core and on
// one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/ge/bench/GeBenchScreen.h"
#include "platform/mem/GuestMemory.h"

namespace {

// The list's 0x100000 bytes end exactly at kData, so a longer list would run into the vertices.
// Vertex data in turn has 0x200000 bytes before it reaches the icons.
constexpr uint32_t kList = 0x08900000;
constexpr uint32_t kData = 0x08A00000;
constexpr uint32_t kIcons = 0x08C00000;  // 64x64 8888
constexpr uint32_t kFont = 0x08C10000;   // 256x128 4-bit CLUT
constexpr uint32_t kPalette = 0x08C20000;
constexpr uint32_t kSkin = 0x08C30000;  // 64x64 8888

// The next free guest address. Recorded lists point at what is allocated here, so the data has to
// stay in place until the timed loop has ended.
uint32_t g_next = kData;
template <class T>
T* alloc(size_t n) {
    T* p = static_cast<T*>(guest::toHost(g_next));
    // Sizes are rounded up to 16 bytes so that each block starts aligned: the player's 660 indices
    // take 1,320 bytes and move g_next on by 1,328. Nothing is freed singly; setUp takes the whole
    // region back.
    g_next += uint32_t((sizeof(T) * n + 15) & ~size_t(15));
    return p;
}

// Has to run before anything is recorded or allocated: it empties the arena, then writes the
// textures again and rewinds g_next. The library may call a benchmark function several times, and
// each call then gets the same addresses.
void setUp() {
    gebench::freshGe();
    g_next = kData;
    auto* icons = static_cast<uint32_t*>(guest::toHost(kIcons));
    // The shift leaves 24 bits of colour noise, and the top byte gets an alpha from 128 to 255, so
    // blended icons are never wholly transparent.
    for (int i = 0; i < 64 * 64; ++i)
        icons[i] = (uint32_t(i * 2654435761u) >> 8) | (uint32_t(128 + (i & 127)) << 24);
    auto* font = static_cast<uint8_t*>(guest::toHost(kFont));
    // Each byte holds two 4-bit palette indices, hence half as many bytes as texels.
    for (int i = 0; i < 256 * 128 / 2; ++i)
        font[i] = uint8_t((i * 7) ^ (i >> 7));
    auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
    // White throughout, with alpha rising from 0 for index 0 to 255 for index 15 (15 * 17). A
    // glyph texel therefore acts as coverage, and the vertex colour gives the tint.
    for (int i = 0; i < 16; ++i)
        pal[i] = 0x00ffffffu | (uint32_t(i * 17) << 24);
    auto* skin = static_cast<uint32_t*>(guest::toHost(kSkin));
    // The product outgrows 24 bits for later texels, but its high bits are or-ed into an alpha
    // that is already 0xff, so the skin stays opaque.
    for (int i = 0; i < 64 * 64; ++i)
        skin[i] = 0xff000000u | uint32_t(i * 40503u);
}

// Records into the list that is open, so sceGuStart must come first. Depth 0 is the farthest value
// under the far-to-near range; without it a repeated frame would be tested against the depths its
// previous run left.
void clearAll() {
    sceGuClearColor(0xff402010);
    sceGuClearDepth(0);
    sceGuClearStencil(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT |
               GU_FAST_CLEAR_BIT);
}

// Iterations over 60 is the display time those frames would fill, and kIsRate divides that by the
// measured time. 600 frames in 2 seconds give 10 / 2 = 5 times real time.
void report(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void BM_FullScreenClear(benchmark::State& state) {
    setUp();
    ge::setRasterThreads(0);
    // Recording happens once, outside the timed loop; only the execution of the finished list is
    // measured.
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    gebench::screenBuffers();
    clearAll();
    sceGuFinish();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    report(state);
}
// Wall time is what counts here: raster work on other threads would not show in the main thread's
// CPU time.
BENCHMARK(BM_FullScreenClear)->UseRealTime();

void menuFrame(benchmark::State& state, int threads) {
    setUp();
    ge::setRasterThreads(threads);
    // The members follow the GE's fixed order of texture, colour, position, and have to agree with
    // kVt. The pad fills the vertex to its 16-byte stride, which the 32-bit colour's alignment
    // calls for.
    struct Sprite {
        uint16_t u, v;
        uint32_t colour;
        int16_t x, y, z, pad;
    };
    constexpr int kVt = GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    gebench::screenBuffers();
    clearAll();
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    // Panels and icons: 200 sprites of 32x32 to 64x48, each bound and drawn on its own.
    for (int i = 0; i < 200; ++i) {
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 64, 64, 64, guest::toHost(kIcons));
        auto* v = alloc<Sprite>(2);
        // Widths run 32, 48, 64 and heights 32, 48. The remainders keep each sprite wholly on the
        // screen: i = 5 gives 64x48 at x = 185 % 416 = 185, y = 265 % 224 = 41.
        int w = 32 + (i % 3) * 16, h = 32 + (i % 2) * 16;
        int x = (i * 37) % (480 - w), y = (i * 53) % (272 - h);
        v[0] = {0, 0, 0xffffffffu, int16_t(x), int16_t(y), 0, 0};
        v[1] = {uint16_t(w), uint16_t(h), 0xe0ffffffu, int16_t(x + w), int16_t(y + h), 0, 0};
        sceGuDrawArray(GU_SPRITES, kVt, 2, nullptr, v);
    }
    // Text: 100 strings of 20 glyphs of 10x12 pixels from the font's 16x16 cells.
    sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
    // The load counts blocks of 32 bytes, so 2 blocks bring in the 16 four-byte colours.
    sceGuClutLoad(2, guest::toHost(kPalette));
    for (int s = 0; s < 100; ++s) {
        sceGuTexMode(GU_PSM_T4, 0, 0, 0);
        sceGuTexImage(0, 256, 128, 256, guest::toHost(kFont));
        auto* v = alloc<Sprite>(40);
        // The largest x0 is 259 and a string is 200 pixels wide, so it ends by 459; the lowest row
        // ends by 255 + 12 = 267. No text is cut by the scissor.
        int x0 = (s * 29) % 260, y0 = (s * 11) % 256;
        for (int g = 0; g < 20; ++g) {
            // The font has 16 x 8 = 128 cells, so the count wraps: string 6, glyph 8 is 128 and
            // starts again at cell 0. The last cell, 127, starts at texel (240, 112).
            int cell = (s * 20 + g) % 128;
            uint16_t u = uint16_t((cell % 16) * 16), t = uint16_t((cell / 16) * 16);
            int16_t x = int16_t(x0 + g * 10), y = int16_t(y0);
            v[2 * g] = {u, t, 0xffffffffu, x, y, 0, 0};
            v[2 * g + 1] = {uint16_t(u + 10),
                            uint16_t(t + 12),
                            0xff20e0ffu,
                            int16_t(x + 10),
                            int16_t(y + 12),
                            0,
                            0};
        }
        sceGuDrawArray(GU_SPRITES, kVt, 40, nullptr, v);
    }
    sceGuFinish();
    // Taken just before the loop so that the difference, divided by the iterations, is the pixels
    // of one frame.
    const uint64_t before = host::geDrawnPixels();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    report(state);
    state.counters["pixels"] = double(host::geDrawnPixels() - before) / double(state.iterations());
    // The thread count is global to the GE, so it is put back to every core for whichever
    // benchmark runs next.
    ge::setRasterThreads(0);
}

void BM_MenuFrame(benchmark::State& state) {
    menuFrame(state, 0);
}
BENCHMARK(BM_MenuFrame)->UseRealTime();

void BM_MenuFrameOneThread(benchmark::State& state) {
    menuFrame(state, 1);
}
BENCHMARK(BM_MenuFrameOneThread)->UseRealTime();

// A season screen: the clear, 14 panels of one colour at one depth (each two triangles, as
// the layouts draw them, about 110,000 pixels in all) and 22 glyphs over them, drawn into two
// frame buffers in turn as the games' double-buffered frames are. Clear and panels are held as
// runs of rows and written out (the glyphs' rows before the glyphs, the rest at the flush's end):
// 480 x 272 colours and depths a frame, as a season screen's flush stores them.
void recordSeasonFrame(uint32_t list, uintptr_t frameBuffer) {
    struct Corner {
        uint32_t colour;
        float x, y, z;
    };
    struct Glyph {
        uint16_t u, v;
        uint32_t colour;
        int16_t x, y, z, pad;
    };
    // The size given is the distance between the two season lists; a larger one would let the
    // first list overlap the second.
    sceGuStart(GU_SEND, guest::toHost(list), 0x10000);
    gebench::screenBuffers();
    // Must follow screenBuffers, which has just aimed the colour buffer at VRAM's start. The depth
    // buffer is left alone, so both frames share it.
    sceGuDrawBufferList(GU_PSM_8888, reinterpret_cast<void*>(frameBuffer), 512);
    clearAll();
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    // GE state carries over from one list to the next, and the other season list ends with
    // texturing on and the depth test off. Each list therefore sets both again before its panels.
    sceGuDisable(GU_TEXTURE_2D);
    constexpr int kPanel = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D;
    // A backdrop over the top 120 rows and 13 list rows under it, all at one depth.
    for (int i = 0; i < 14; ++i) {
        // Rows are 10 pixels high and 11 apart, leaving one bare line between them. Panel 1 covers
        // x 48 to 424, y 124 to 134; panel 13 ends at y 266, still on the screen.
        const int x0 = i == 0 ? 0 : 40 + (i % 3) * 8, x1 = i == 0 ? 480 : 440 - (i % 2) * 16;
        const int y0 = i == 0 ? 0 : 124 + (i - 1) * 11, y1 = i == 0 ? 120 : y0 + 10;
        // Both alphas are translucent, so every panel has to be blended with what lies under it.
        const uint32_t colour = (i % 2 ? 0xc0000000u : 0x80000000u) | (0x203040u * uint32_t(i));
        auto* v = alloc<Corner>(6);
        // Half-way between two depths: every pixel gets the same one.
        auto at = [&](int x, int y) { return Corner{colour, float(x), float(y), 100.5f}; };
        v[0] = at(x0, y0), v[1] = at(x1, y0), v[2] = at(x0, y1);
        v[3] = at(x1, y0), v[4] = at(x1, y1), v[5] = at(x0, y1);
        sceGuDrawArray(GU_TRIANGLES, kPanel, 6, nullptr, v);
    }
    // With the test off, the glyphs' z of 200 is not compared with the panels' depths.
    sceGuDisable(GU_DEPTH_TEST);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
    sceGuClutLoad(2, guest::toHost(kPalette));
    sceGuTexMode(GU_PSM_T4, 0, 0, 0);
    sceGuTexImage(0, 256, 128, 256, guest::toHost(kFont));
    constexpr int kGlyph = GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;
    auto* g = alloc<Glyph>(44);
    // Two rows of 11: glyph 10 is at (160, 60) over the backdrop, glyph 11 at (40, 160) over the
    // list rows.
    for (int k = 0; k < 22; ++k) {
        const uint16_t u = uint16_t((k % 16) * 16), t = uint16_t((k / 16) * 16);
        const int16_t x = int16_t(40 + (k % 11) * 12), y = int16_t(60 + (k / 11) * 100);
        g[2 * k] = {u, t, 0xffffffffu, x, y, 200, 0};
        g[2 * k + 1] = {uint16_t(u + 10),
                        uint16_t(t + 12),
                        0xffffffffu,
                        int16_t(x + 10),
                        int16_t(y + 12),
                        200,
                        0};
    }
    sceGuDrawArray(GU_SPRITES, kGlyph, 44, nullptr, g);
    sceGuFinish();
}

void seasonFrame(benchmark::State& state, int threads) {
    setUp();
    ge::setRasterThreads(threads);
    constexpr uint32_t kSecondList = kList + 0x10000;
    recordSeasonFrame(kList, 0);
    // The second buffer starts right after the first, at 512 * 272 * 4 = 0x88000 bytes, and ends
    // at 0x110000, where the depth buffer begins. Its vertices come after the first list's because
    // setUp is not called in between.
    recordSeasonFrame(kSecondList, 512 * 272 * 4);
    const uint64_t before = host::geDrawnPixels();
    bool second = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host::geExecuteList(second ? kSecondList : kList));
        second = !second;
    }
    report(state);
    state.counters["pixels"] = double(host::geDrawnPixels() - before) / double(state.iterations());
    ge::setRasterThreads(0);
}

void BM_SeasonFrame(benchmark::State& state) {
    seasonFrame(state, 0);
}
BENCHMARK(BM_SeasonFrame)->UseRealTime();

void BM_SeasonFrameOneThread(benchmark::State& state) {
    seasonFrame(state, 1);
}
BENCHMARK(BM_SeasonFrameOneThread)->UseRealTime();

// A player: a skinned tube of 10 segments by 11 rings (220 triangles, indexed), two bones.
struct SkinVertex {
    // Weights come first, then texture, normal and position, as the vertex type in record3D
    // states. All are fixed point: a weight of 128 is 1.0, and so is 32768 in the 16-bit members.
    uint8_t w0, w1;
    uint16_t u, v;
    int16_t nx, ny, nz;
    int16_t x, y, z;
};
// Twelve rings of vertices bound 11 bands, and 11 bands x 10 segments x 2 give the 220 triangles.
constexpr int kSegments = 10, kRings = 12;

void buildPlayer(SkinVertex*& vertices, uint16_t*& indices, int& indexCount) {
    vertices = alloc<SkinVertex>(kSegments * kRings);
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            float a = float(s) * 6.2831853f / kSegments, h = float(r) / (kRings - 1);
            // The first weight is the remainder to 128, so the pair sums to 1.0 in spite of
            // truncation: ring 6 has h = 6/11, giving 69 and 59.
            uint8_t w1 = uint8_t(h * 128);
            vertices[r * kSegments + s] = {uint8_t(128 - w1),
                                           w1,
                                           uint16_t(s * 32768 / kSegments),
                                           uint16_t(h * 32767),
                                           int16_t(std::cos(a) * 32767),
                                           0,
                                           int16_t(std::sin(a) * 32767),
                                           int16_t(std::cos(a) * 8000),
                                           int16_t(h * 32767),
                                           int16_t(std::sin(a) * 8000)};
        }
    indices = alloc<uint16_t>((kRings - 1) * kSegments * 6);
    indexCount = 0;
    for (int r = 0; r + 1 < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // The remainder closes the tube: in segment 9, b is the ring's vertex 0 again. c and d
            // are the same corners one ring up.
            uint16_t a = uint16_t(r * kSegments + s),
                     b = uint16_t(r * kSegments + (s + 1) % kSegments);
            uint16_t c = uint16_t(a + kSegments), d = uint16_t(b + kSegments);
            // Both triangles wind the same way, which culling needs; swapping two indices in one
            // of them would make it face the other way.
            for (uint16_t i : {a, c, b, b, c, d})
                indices[indexCount++] = i;
        }
}

void record3D() {
    sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
    gebench::screenBuffers();
    clearAll();
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 64, 64, 64, guest::toHost(kSkin));
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGB);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    ScePspFVector3 sun{0.3f, 0.8f, 0.5f};
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &sun);
    sceGuLightColor(0, GU_DIFFUSE | GU_SPECULAR, 0xffe0e0e0);
    sceGuAmbient(0xff303030);
    // Neither vertex format used here carries a colour, so the lit colour comes from this
    // material.
    sceGuMaterial(GU_AMBIENT | GU_DIFFUSE | GU_SPECULAR, int(0xffffffff));
    sceGuSpecular(12);
    sceGuEnable(GU_CULL_FACE);
    sceGuFrontFace(GU_CW);
    // The projection takes view z -1 to depth -1 and view z -200 to +1, with w the distance. The
    // screen's reversed depth range turns the near end into 65535, which suits the
    // greater-or-equal test.
    float n = 1, f = 200;
    const ScePspFMatrix4 proj{{1.0f / 1.76f, 0, 0, 0},
                              {0, 1, 0, 0},
                              {0, 0, -(f + n) / (f - n), -1},
                              {0, 0, -2 * f * n / (f - n), 0}};
    const ScePspFMatrix4 view{
        {1, 0, 0, 0}, {0, 0.94f, -0.34f, 0}, {0, 0.34f, 0.94f, 0}, {0, -3, -4, 1}};
    sceGuSetMatrix(GU_PROJECTION, &proj);
    sceGuSetMatrix(GU_VIEW, &view);
    // The pitch: 10x10 quads (200 large triangles) under the players.
    struct Ground {
        float u, v, nx, ny, nz, x, y, z;
    };
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    sceGuSetMatrix(GU_MODEL, &id);
    auto* ground = alloc<Ground>(10 * 10 * 6);
    int k = 0;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            auto at = [](int a, int b) {
                return Ground{float(a), float(b), 0, 1, 0, -20 + 4.0f * a, 0, -40 + 4.0f * b};
            };
            Ground q[4] = {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)};
            for (int idx : {0, 2, 1, 1, 2, 3})
                ground[k++] = q[idx];
        }
    // The pitch is drawn whichever way its triangles wind; culling comes back on for the closed
    // player tubes.
    sceGuDisable(GU_CULL_FACE);
    sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_NORMAL_32BITF | GU_VERTEX_32BITF, k,
                   nullptr, ground);
    sceGuEnable(GU_CULL_FACE);
    // 22 players of 220 triangles, each with its own model and bone matrices.
    SkinVertex* vertices;
    uint16_t* indices;
    int indexCount;
    // One mesh serves all 22 draws; only the matrices set before each draw differ.
    buildPlayer(vertices, indices, indexCount);
    constexpr int kVt = GU_WEIGHT_8BIT | GU_WEIGHTS(2) | GU_TEXTURE_16BIT | GU_NORMAL_16BIT |
                        GU_VERTEX_16BIT | GU_INDEX_16BIT | GU_TRANSFORM_3D;
    for (int p = 0; p < 22; ++p) {
        ScePspFMatrix4 model = id;
        // Integer division makes two rows of 11, and p % 3 staggers them: player 13 stands at x =
        // -12 + 2 * 2.4 = -7.2, z = -6 - 10 - 1 = -17.
        model.w = {-12 + float(p % 11) * 2.4f, 0, -6 - float(p / 11) * 10 - float(p % 3), 1};
        sceGuSetMatrix(GU_MODEL, &model);
        ScePspFMatrix4 bone0 = id, bone1 = id;
        bone0.y.y = 1.8f;
        bone1.y.y = 1.8f;
        // The second bone's weight grows with height, so its shift leans the tube progressively,
        // by -0.4 to 0.4 in x at the top, while the feet stay put.
        bone1.w = {0.2f * float(p % 5 - 2), 0, 0.1f, 1};
        sceGuBoneMatrix(0, &bone0);
        sceGuBoneMatrix(1, &bone1);
        sceGuDrawArray(GU_TRIANGLES, kVt, indexCount, indices, vertices);
    }
    sceGuFinish();
}

// The list holds untransformed vertices, so skinning, lighting and projection are part of every
// timed iteration, along with the drawing.
void frame3D(benchmark::State& state, int threads) {
    setUp();
    ge::setRasterThreads(threads);
    record3D();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    report(state);
    state.counters["pixels"] = double(host::geDrawnPixels()) / double(state.iterations());
    ge::setRasterThreads(0);
}

void BM_Frame3D(benchmark::State& state) {
    frame3D(state, 0);
}
BENCHMARK(BM_Frame3D)->UseRealTime();

void BM_Frame3DOneThread(benchmark::State& state) {
    frame3D(state, 1);
}
BENCHMARK(BM_Frame3DOneThread)->UseRealTime();

}  // namespace
