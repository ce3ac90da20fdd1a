#pragma once
// The GE's software rasteriser: points, lines, triangles and sprites in screen space, with
// texturing, fog, colour/alpha/stencil/depth tests, blending, logic ops, masks and clear mode,
// into the frame and depth buffers in VRAM. The render state is taken from the registers once
// per primitive batch, so the per-pixel work reads only plain fields.
// Module of the host layer's GE; it may use platform/mem and platform/texture.
#include <algorithm>
#include <cstdint>

#include "platform/base/HostAllocator.h"
#include "platform/ge/GeEngine.h"
#include "platform/texture/TextureSampler.h"

namespace ge {

struct RasterSetup {
    // Targets.
    uint8_t* fb = nullptr;
    int fbStride = 0;
    host::PixelFormat fbFormat = host::PixelFormat::P8888;
    int fbBpp = 4;
    uint16_t* zb = nullptr;
    int zbStride = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = -1, clipY1 = -1;  // inclusive, inside both buffers
    bool through = false;

    // Clear mode.
    bool clear = false, clearColour = false, clearStencil = false, clearDepth = false;

    // Shading and texturing.
    bool flat = false;
    bool textured = false;
    host::TextureState tex;
    host::PreparedTexture prepared;
    float lodSlope = 0.0f;
    host::TextureFunction texFunc = host::TextureFunction::Modulate;
    bool texAlpha = false, texDouble = false;
    host::Rgba envColour{};
    bool fog = false;
    host::Rgba fogColour{};
    bool secondary = false;

    // Tests.
    int minZ = 0, maxZ = 65535;
    bool colourTest = false;
    int colourFunc = 1;
    uint32_t colourRef = 0, colourMask = 0;
    bool alphaTest = false;
    int alphaFunc = 1, alphaRef = 0, alphaMask = 0xff;
    bool stencilTest = false;
    int stencilFunc = 1, stencilRef = 0, stencilMask = 0xff;
    int sFail = 0, zFail = 0, zPass = 0;
    bool depthTest = false;
    int depthFunc = 1;
    bool depthWrite = true;

    // Output.
    bool blend = false;
    int blendSrc = 0, blendDst = 0, blendEq = 0;
    host::Rgba fixA{}, fixB{};
    bool logicOpOn = false;
    int logicOp = 3;
    bool dither = false;
    int8_t ditherMatrix[4][4] = {};
    uint32_t rgbMask = 0;  // bits set are kept
    uint8_t alphaMaskBits = 0;
    int stencilBits = 8;  // bits of stencil the frame buffer format stores (0 in 5650)

    // The common case of 32-bit targets: no colour or stencil test, logic op or masks, and
    // blending off or source-alpha over the destination.
    bool fast = false;
    bool fastAlphaBlend = false;
    // The same for 16-bit targets (5650, 5551, 4444): their sprites take the fast rows.
    bool fast16 = false;
    // Targets of either size whose only slow part is a blend other than that one: the
    // triangles' fast path works out their fragments and blends each as the general path does.
    bool fastOwnBlend = false;
    // 16-bit targets that fast16 would take but for dithering: the triangles' fast path works
    // out each fragment on its own and dithers it as the general path does.
    bool fastDither16 = false;
    // Clear-mode rectangles are filled row by row.
    bool fastClear = false;

    // Guest bytes the draw may write: the frame buffer rows inside the clip, and the depth
    // buffer's when it is used ([lo, hi), empty when lo == hi).
    uint32_t writeLo = 0, writeHi = 0;
};

// The rasteriser's fast paths (row fills, the 32-bit fragment path) on or off; off, every
// pixel goes through the general path. The output is the same either way.
void setRasterFastPaths(bool on);
bool rasterFastPaths();
// The most pixels a sprite row kernel of the fast paths takes at a time: 16 (the default) lets
// them use AVX-512 where the processor has it, 8 AVX2, 4 the SSE2 and scalar rows. The output
// is the same for any value.
void setRasterVectorLanes(int lanes);

// Builds the setup for the next primitives from the registers. Returns false when a target
// lies outside VRAM (the draw is skipped).
bool makeRasterSetup(const GeState& st, bool through, host::TextureCache& cache, RasterSetup& out);

// What a clear-mode rectangle writes: each colour buffer pixel (when `colour`) becomes
// (old & keep) | value[y & 3][x & 3], in the buffer's own pixel format, and each depth value
// `z` (when `depth`).
struct ClearFill {
    bool colour = false, dithered = false, depth = false;
    uint32_t keep = 0;
    uint32_t value[4][4] = {};
    int z = 0;
};
ClearFill makeClearFill(const RasterSetup& s, host::Rgba colour, int z);
// The fill of a clear-mode sprite whose second vertex is `v1`.
ClearFill clearFillOf(const RasterSetup& s, const ScreenVertex& v1);
// Whether `b` drawn over pixels `a` just filled leaves them as they are: b writes no bit a did
// not, with the values a wrote there.
bool clearFillCovers(const ClearFill& a, const ClearFill& b);
bool clearFillsEqual(const ClearFill& a, const ClearFill& b);

// Pixels [x0, x1] x [y0, y1], inclusive.
struct PixelRect {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};
// The pixels of the sprite from `v0` to `v1` inside the setup's clip and rows [y0, y1];
// false when there are none.
bool spritePixels(const RasterSetup& s, int y0, int y1, const ScreenVertex& v0,
                  const ScreenVertex& v1, PixelRect& r);

// Rows of one frame buffer (32 or 16 bits a pixel) and its depth buffer held as runs of one
// colour word and one depth instead of in memory: clears, and fills of one colour at one depth
// over them (the layers of a menu), are worked out once per run, and each pixel is stored once,
// when its row is written out. A row's memory is stale while it holds runs, but for its colour
// once a span that only tests the held depths has drawn there. Rows are independent: threads may
// work on different rows at once.
class HeldRows {
  public:
    // `bytes`: the frame buffer's bytes a pixel, 4 or 2 (its words then hold 16-bit pixels).
    void begin(uint8_t* fb, int fbStride, int bytes, uint16_t* zb, int zbStride, int rows);
    // Stores the runs of rows [y0, y1] and holds nothing there any more. Inline for one row
    // that holds nothing (the rows of small fills, each looked at before it is drawn).
    void writeOut(int y0, int y1) {
        if (y0 == y1 && (size_t(y0) >= marked_.size() || !marked_[size_t(y0)]))
            return;
        writeRows(y0, y1);
    }
    // Clears pixels [x0, x1] of row y with `f` in the held runs; false when the row's memory
    // must be cleared instead (write the row out first).
    bool clear(int y, int x0, int x1, const ClearFill& f);
    // Clears rows [y0, y1] of pixels [x0, x1]: in the held runs, or by inMemory(ya, yb) for
    // rows [ya, yb] written out.
    template <class InMemory>
    void clearRows(int x0, int x1, int y0, int y1, const ClearFill& f, InMemory inMemory);
    // What a pixel holding `word` and `z` holds after an operation, and whether it passed.
    struct Result {
        uint32_t word;
        uint16_t z;
        bool pass;
    };
    // Applies op(word, z) -> Result to pixels [x0, x1] of row y when the row holds them all,
    // adding the passing pixels to `passed`; false (nothing changed) otherwise.
    template <class Op>
    bool apply(int y, int x0, int x1, Op&& op, uint64_t& passed);
    // Whether row y holds pixels [x0, x1] and `pred(z)` holds for the depth of each run there.
    template <class Pred>
    bool eachDepth(int y, int x0, int x1, Pred&& pred) const;
    // For a span that tests depths without writing them: stores row y's colour and keeps its
    // depths held when one held run covers pixels [x0, x1] and `decide(z)` (1 pass, 0 fail, -1
    // pixel by pixel) settles that run's depth; else writes the row out. Returns the answer, or
    // -1 when the row's memory holds its depths.
    template <class Decide>
    int testHeldDepth(int y, int x0, int x1, Decide&& decide);
    // testHeldDepth of two spans of row y, [x0a, x1a] then [x0b, x1b]: the same answers and
    // changes as the two calls in turn.
    template <class DecideA, class DecideB>
    void testHeldDepths(int y, int x0a, int x1a, DecideA&& decideA, int& passA, int x0b, int x1b,
                        DecideB&& decideB, int& passB);

  private:
    void writeRows(int y0, int y1);
    // A run ends at x1 and starts where the run before it ends (the first at its row's x0).
    struct Run {
        int16_t x1;
        uint16_t z;
        uint32_t word;
    };
    static constexpr int kMaxRuns = 15;
    static constexpr int kLineRuns = 7;  // the runs in a row's first cache line
    // Two cache lines a row, the first holding the few runs most rows have.
    struct alignas(64) Row {
        int16_t x0 = 0;
        uint8_t n = 0;  // runs held, from x0 to run[n - 1].x1 without a gap
        // Only the runs' depths are held: the row's colour is in memory (the words are stale).
        bool depthOnly = false;
        Run run[kMaxRuns];
        // The first pixel of run k.
        int start(int k) const { return k > 0 ? run[k - 1].x1 + 1 : x0; }
    };

  public:
    // The last row an operation of one span changed: a row holding the same runs takes the
    // same result (the rows of a box over a flat background), without the operation.
    struct Recent {
        bool valid = false;
        int x0 = 0, x1 = -1;
        uint64_t passed = 0;
        Row before, after;
    };
    // apply(), or the result of `recent` when row y holds what its row held.
    template <class Op>
    bool applyAsRecent(int y, int x0, int x1, Op&& op, uint64_t& passed, Recent& recent);

  private:
    struct Built;
    // Replaces row r's runs with those built, when they fit.
    bool commit(Row& r, const Built& out);
    // Stores the colours of row y's runs.
    void storeColours(int y);
    host::HostVector<Row> rows_;
    // Set for every row holding runs (and perhaps for rows held before): writeOut() looks at
    // a row's runs only when set, one byte a row.
    host::HostVector<uint8_t> marked_;
    uint8_t* fb_ = nullptr;
    int fbStride_ = 0, fbBytes_ = 4;
    uint16_t* zb_ = nullptr;
    int zbStride_ = 0;
};

struct TriangleSpans;
struct PairRows;
struct PendingRuns;

class Rasterizer {
  public:
    // Draws the rows [bandY0, bandY1] of the setup's clip rectangle only.
    explicit Rasterizer(const RasterSetup& s, int bandY0 = 0, int bandY1 = 1 << 20)
        : s_(s), y0_(std::max(s.clipY0, bandY0)), y1_(std::min(s.clipY1, bandY1)) {}
    void triangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2);
    void sprite(const ScreenVertex& v0, const ScreenVertex& v1);
    void line(const ScreenVertex& v0, const ScreenVertex& v1);
    void point(const ScreenVertex& v);
    // Draws triangles p[0..2] and q[0..2] of one draw as triangle() would one after the other,
    // when both are layers of one colour at one depth over held rows: their spans that meet
    // in a row (a rectangle drawn as two triangles) are worked out as one. False, with nothing
    // drawn, for other triangles.
    bool trianglePair(const ScreenVertex* p, const ScreenVertex* q);
    // Draws triangles p[0..2] and q[0..2] of one draw as triangle() would one after the other,
    // when both are pictures drawn a texel to a pixel over 16-bit held rows: row by row, the
    // spans that meet in a row (a strip of a picture drawn as two triangles) as one. False, with
    // nothing drawn, for other triangles.
    bool texelRunPair(const ScreenVertex* p, const ScreenVertex* q);
    // Rows of the setup's targets to work in while held (null: memory only).
    void holdRows(HeldRows* held) { held_ = held; }
    uint64_t pixels = 0;
    // The path the last primitive took.
    RasterPath path = RasterPath::Clear;

  private:
    void fragment(int x, int y, int z, host::Rgba colour);
    void clearRect(int x0, int x1, int y0, int y1, const ClearFill& fill);
    template <bool AlphaBlend>
    void fastSprite(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                    const host::PreparedTexture::Level& level, float xa, float ua, float dudx,
                    float ya, float va, float dvdy);
    // Blend: 0 written, 1 source alpha over the destination, 2 the setup's own (fastOwnBlend).
    template <bool Persp, bool Flat, int Tex, int Blend>
    void fastTriangle(const TriangleSpans& t, const host::PreparedTexture::Level& level);
    bool oneColour(const TriangleSpans& t, const host::PreparedTexture::Level& level, uint32_t& src,
                   bool& drawsNothing) const;
    // F: the target's format (P8888 for 32-bit targets).
    template <bool Persp, bool AlphaBlend, host::PixelFormat F>
    void fillTriangle(const TriangleSpans& t, uint32_t src);
    // The setup of triangle v0 v1 v2 in the rows drawn; false when it covers no pixel.
    bool triangleSpans(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                       TriangleSpans& t) const;
    // Layer: ConstLayer (32-bit targets) or ConstLayer16; the rows from `kept` when given.
    template <class Layer>
    void fillPair(const TriangleSpans (&t)[2], Layer& layer, const PairRows* kept);
    template <int Tex, int Fn>
    void fastSpriteRows16(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                          const host::PreparedTexture::Level& level, const host::AxisTexel* columns,
                          const uint32_t* columnTexel, float ya, float va, float dvdy);
    template <bool AlphaBlend, int Tex, int Fn, bool Tests>
    void fastSpriteRows(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                        const host::PreparedTexture::Level& level, const host::AxisTexel* columns,
                        const uint32_t* columnTexel, bool contiguous, float ya, float va,
                        float dvdy);
    inline void fastFragment(int x, int y, int z, host::Rgba colour);
    // Draws the first triangle of a texelRunPair() when it is still kept.
    void drawPending();
    // Before a triangle drawn otherwise than as texel runs: true for a texelRunPair()'s first
    // (then not drawn: the pair is not one); else draws a kept first.
    bool firstOfPair();
    host::Rgba shade(float r, float g, float b, float a, float u, float v, float lod, float sr,
                     float sg, float sb, float fog) const;
    const RasterSetup& s_;
    int y0_, y1_;  // rows drawn: the clip rectangle's inside the band
    HeldRows* held_ = nullptr;
    // The first triangle of a texelRunPair(), kept to be drawn with the second.
    PendingRuns* pending_ = nullptr;
};

// Block transfer between two rectangles of guest memory; false when either lies outside it.
bool blockCopy(uint32_t src, int srcStride, int sx, int sy, uint32_t dst, int dstStride, int dx,
               int dy, int width, int height, int bpp);

}  // namespace ge
