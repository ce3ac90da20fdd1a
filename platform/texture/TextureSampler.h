#pragma once
// Texel decoding and sampling for the GE's software rasteriser: every texture format
// (5650, 5551, 4444, 8888, CLUT4/8/16/32, DXT1/3/5), swizzled or linear storage, mip levels,
// nearest and linear filtering, wrap and clamp, and the texture functions; a cache of levels
// decoded to RGBA for the rasteriser's inner loops.
// Module of the host layer; it may use platform/base and platform/mem.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Frame buffer and CLUT entry formats (the GE's numbering).
enum class PixelFormat : uint8_t { P5650 = 0, P5551 = 1, P4444 = 2, P8888 = 3 };

// Texture formats (the GE's numbering of the texture format register).
enum class TextureFormat : uint8_t {
    T5650 = 0,
    T5551 = 1,
    T4444 = 2,
    T8888 = 3,
    Clut4 = 4,
    Clut8 = 5,
    Clut16 = 6,
    Clut32 = 7,
    Dxt1 = 8,
    Dxt3 = 9,
    Dxt5 = 10,
};

Rgba decodePixel(PixelFormat format, uint32_t raw);
uint32_t encodePixel(PixelFormat format, Rgba colour);
int bytesPerPixel(PixelFormat format);

struct TextureLevel {
    uint32_t address = 0;      // guest address of the level's texels
    uint32_t bufferWidth = 0;  // in texels
    uint32_t width = 1;        // 1 << log2 width from the size register
    uint32_t height = 1;
};

enum class TextureFilter : uint8_t {
    Nearest = 0,
    Linear = 1,
    NearestMipNearest = 4,
    LinearMipNearest = 5,
    NearestMipLinear = 6,
    LinearMipLinear = 7,
};
enum class TextureWrap : uint8_t { Repeat = 0, Clamp = 1 };
enum class TextureLevelMode : uint8_t { Auto = 0, Constant = 1, Slope = 2 };

struct TextureState {
    TextureFormat format = TextureFormat::T5650;
    bool swizzled = false;
    int maxLevel = 0;  // highest level in use (0..7)
    TextureLevel levels[8];

    // The CLUT as loaded into the GE's CLUT cache (raw entries). When set it must point at the
    // whole 1024-byte cache: indices wrap at 512 16-bit or 256 32-bit entries. Null reads as
    // transparent black.
    const uint8_t* clutCache = nullptr;
    PixelFormat clutFormat = PixelFormat::P8888;
    int clutShift = 0;
    int clutMask = 0xff;
    int clutStart = 0;  // index offset in units of 16 entries

    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    TextureWrap wrapU = TextureWrap::Repeat;
    TextureWrap wrapV = TextureWrap::Repeat;
    TextureLevelMode levelMode = TextureLevelMode::Auto;
    float levelBias = 0.0f;
};

// One texel at integer coordinates inside a level (coordinates already wrapped or clamped).
Rgba fetchTexel(const TextureState& state, int level, int x, int y);

// Samples at normalised coordinates (u, v of 0..1 span the level-0 width and height), with the
// state's filtering, wrapping and level selection; `lod` is the level of detail the rasteriser
// computed (log2 of texels per pixel), used for the Auto and Slope modes.
Rgba sampleTexture(const TextureState& state, float u, float v, float lod);

// ---- Sampling many fragments of one primitive.
//
// `TextureCache` keeps each level decoded to RGBA, keyed by its address, format, swizzling,
// size and buffer width (and, for indexed formats, the CLUT format, shift, mask, start and the
// CLUT's contents). `flush` is the GE's texture flush: every entry is compared with guest
// memory again (with a copy of the bytes it was decoded from) before its next use, and the
// rows whose bytes changed are decoded again.
// The GE calls it on the texture-flush and texture-sync commands and after writing memory
// that may hold texels (block transfers, drawing into a buffer later used as a texture).
class TextureCache {
  public:
    // What an entry's lazy decode has left: row groups not decoded yet.
    struct Rows {
        uint32_t pendingGroups = 0;
        uint32_t unverifiedGroups = 0;  // not compared with memory since the last flush yet
    };
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void flush();
    // A flush after writes the cache's user made itself (and nothing else wrote memory since
    // the last flush): only entries whose texels lie in one of the `count` ranges
    // [lo, hi) are compared again.
    void flushWritten(const std::array<uint32_t, 2>* ranges, size_t count);
    // Drops every entry (frees the memory).
    void clear();
    // `fn(context)` runs before an entry is decoded again in place or dropped, so that users
    // holding its texels can finish with them.
    void setBeforeChange(void (*fn)(void*), void* context);

    // The decoded texels of one level of `state`, `width` x `height` of that level row by row;
    // null when the level's texels are not valid guest memory. Valid until the next flush()
    // or clear(). `uniform`, when given, tells whether every texel of the level is the same.
    // Linear 8888 levels of 64 KiB or more in main memory, with rows as wide as their buffer,
    // are their guest bytes themselves: read in place, never told uniform, and changed at
    // once by writes to them (the GE's lists see memory that only changes between lists, or
    // by block transfers, which flush).
    // With `lazy`, rows are decoded only when decodeRows() (or level() without it) asks for
    // them: the others hold anything until then; `entry` then receives the handle
    // decodeRows() takes, valid as long as the texels.
    const Rgba* level(const TextureState& state, int level, bool* uniform = nullptr,
                      bool lazy = false, void** entry = nullptr);
    // Decodes the rows [first, end) of the entry that level() gave for `state`'s `level` which
    // are not decoded yet.
    void decodeRows(void* entry, const TextureState& state, int level, uint32_t first,
                    uint32_t end);

    // Bytes of decoded texels held.
    size_t bytesHeld() const;

    // Changes whenever level() may give another answer than before for the same state: at
    // every flush, entry compared again, decode and drop. Equal values mean that every
    // pointer level() gave in between still holds and would be given again.
    uint64_t generation() const;

  private:
    const Rgba* find(const TextureState& state, int level, bool* uniform, bool lazy, void** entry);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace texel {
// Texel coordinate of a normalised coordinate, in 1/256 texel, kept inside a range where the
// integer arithmetic cannot overflow (NaN gives 0).
inline int32_t toFixed(float t, uint32_t size) {
    float scaled = t * float(size);
    if (!(scaled > -4194304.0f))
        scaled = scaled < 0.0f ? -4194304.0f : 0.0f;
    if (scaled > 4194304.0f)
        scaled = 4194304.0f;
    // Floor without a library call: truncate, then step down for negative fractions.
    const float f = scaled * 256.0f;
    const int32_t i = int32_t(f);
    return float(i) > f ? i - 1 : i;
}

inline uint32_t wrapCoord(int32_t c, uint32_t size, TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp)
        return uint32_t(std::clamp<int32_t>(c, 0, int32_t(size) - 1));
    if ((size & (size - 1)) == 0)
        return uint32_t(c) & (size - 1);
    const int32_t m = c % int32_t(size);
    return uint32_t(m < 0 ? m + int32_t(size) : m);
}

// The GE addresses at most 512 texels along an axis: larger levels read texel 511 beyond it.
constexpr uint32_t kLastAddressable = 511;

// Nearest sampling moves to the next texel 4/256 of a texel before the boundary, as the GE
// does (its boundary lies between 0.484 and 0.488 of a texel past the centre).
constexpr int32_t kNearestBias = 4;

// Linear filtering samples 1/16 of a texel before the point half a texel back from the
// coordinate (a texel centre at 1:1 mixes in 1/16 of the texel before it), and its weights are
// whole sixteenths of a texel: the texel coordinate in 1/256 texel is toFixed() - kLinearBack,
// the weight its low byte & kLinearWeightMask.
constexpr int32_t kLinearBack = 128 + 16;
constexpr uint32_t kLinearWeightMask = 0xF0;

inline uint32_t wrapAndLimit(int32_t c, uint32_t size, TextureWrap wrap) {
    return std::min(wrapCoord(c, size, wrap), kLastAddressable);
}
}  // namespace texel

// One texel coordinate along an axis: nearest reads i0; linear mixes i0 and i1 by frac/256.
struct AxisTexel {
    uint32_t i0, i1, frac;
};

// The bilinear mix of four texels by the fractions fu, fv (0..255) of the second column and
// row, truncated.
inline Rgba bilinearMix(Rgba c00, Rgba c10, Rgba c01, Rgba c11, uint32_t fu, uint32_t fv) {
#if defined(__SSE2__)
    // The same sums as ((256 - fv) * row0 + fv * row1) >> 16 with row = c0 * (256 - fu)
    // + c1 * fu per channel: a row fits 16 bits (at most 255 * 256), the sum 32.
    auto pair = [](Rgba first, Rgba second) {
        int32_t a, b;
        std::memcpy(&a, &first, 4);
        std::memcpy(&b, &second, 4);
        return _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
    };
    // Four lanes of 256 - f, then four of f.
    auto weights = [](uint32_t f) {
        const __m128i x = _mm_cvtsi32_si128(int((256 - f) | (f << 16)));
        const __m128i y = _mm_unpacklo_epi16(x, x);
        return _mm_unpacklo_epi32(y, y);
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i wu = weights(fu);
    const __m128i p0 = _mm_mullo_epi16(_mm_unpacklo_epi8(pair(c00, c10), zero), wu);
    const __m128i p1 = _mm_mullo_epi16(_mm_unpacklo_epi8(pair(c01, c11), zero), wu);
    const __m128i rows = _mm_unpacklo_epi64(_mm_add_epi16(p0, _mm_srli_si128(p0, 8)),
                                            _mm_add_epi16(p1, _mm_srli_si128(p1, 8)));
    const __m128i wv = weights(fv);
    const __m128i lo = _mm_mullo_epi16(rows, wv), hi = _mm_mulhi_epu16(rows, wv);
    const __m128i sum =
        _mm_srli_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi)), 16);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
    const int32_t out = _mm_cvtsi128_si32(bytes);
    Rgba r;
    std::memcpy(&r, &out, 4);
    return r;
#else
    const uint32_t w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv,
                   w11 = fu * fv;
    auto ch = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        return uint8_t((a * w00 + b * w10 + c * w01 + d * w11) >> 16);
    };
    return {ch(c00.r, c10.r, c01.r, c11.r), ch(c00.g, c10.g, c01.g, c11.g),
            ch(c00.b, c10.b, c01.b, c11.b), ch(c00.a, c10.a, c01.a, c11.a)};
#endif
}

// A texture state resolved through a cache for the fragments of one primitive. `sample` gives
// exactly what sampleTexture gives for the state `prepare` saw, without per-call set-up.
// Valid until the cache's next flush() or clear(); prepare again after any texture register
// changes.
class PreparedTexture {
  public:
    // With `lazy`, a CLUT texture of one level has its rows decoded only as ensureRows() or
    // ensureAll() ask for them; sample() and the levels read only rows asked for.
    void prepare(const TextureState& state, TextureCache& cache, bool lazy = false);
    Rgba sample(float u, float v, float lod) const;
    bool lazy() const { return lazy_; }
    // Decodes (when lazy) every row a primitive whose v coordinates lie between v0 and v1 can
    // read, with either filter and wrap; all rows when they come near the level's edges.
    void ensureRows(TextureCache& cache, float v0, float v1) const {
        if (lazy_ && lazyRows_ &&
            (lazyRows_->pendingGroups != 0 || lazyRows_->unverifiedGroups != 0))
            decodeRowsFor(cache, v0, v1);
    }
    void ensureAll(TextureCache& cache) const;

    // Separable sampling, for primitives whose u depends on x only and v on y only: when the
    // level of detail `lod` reads one level, `level` describes it and axis() gives the texel
    // coordinates of u (vAxis false) and v, from which the texel is what sample() gives.
    struct Level {
        const Rgba* texels = nullptr;
        uint32_t width = 1, height = 1;
        bool linear = false;
        bool uniform = false;  // every texel the same
        TextureWrap wrapU = TextureWrap::Repeat, wrapV = TextureWrap::Repeat;
        Rgba at(const AxisTexel& u, const AxisTexel& v) const {
            if (!linear)
                return texels[v.i0 * width + u.i0];
            const Rgba* r0 = texels + v.i0 * width;
            const Rgba* r1 = texels + v.i1 * width;
            return bilinearMix(r0[u.i0], r0[u.i1], r1[u.i0], r1[u.i1], u.frac, v.frac);
        }
    };
    bool singleLevel(float lod, Level& level) const;
    // Level 0 with one filter, whatever the level of detail.
    bool fixedLevel() const { return fixedLevel_; }

    [[gnu::always_inline]] static AxisTexel axis(const Level& l, float t, bool vAxis) {
        using namespace texel;
        const uint32_t size = vAxis ? l.height : l.width;
        const TextureWrap wrap = vAxis ? l.wrapV : l.wrapU;
        AxisTexel a;
        if (!l.linear) {
            a.i0 = a.i1 = wrapAndLimit((toFixed(t, size) + kNearestBias) >> 8, size, wrap);
            a.frac = 0;
            return a;
        }
        const int32_t f = toFixed(t, size) - kLinearBack;
        a.frac = uint32_t(f) & kLinearWeightMask;
        a.i0 = wrapAndLimit(f >> 8, size, wrap);
        a.i1 = wrapAndLimit((f >> 8) + 1, size, wrap);
        return a;
    }

  private:
    TextureState state_;
    const Rgba* texels_[8] = {};
    bool uniform_[8] = {};
    uint32_t width_[8] = {}, height_[8] = {};
    bool valid_ = false;
    bool fixedLevel_ = false;  // level 0 with one filter, whatever the level of detail
    bool fixedLinear_ = false;
    void decodeRowsFor(TextureCache& cache, float v0, float v1) const;
    bool lazy_ = false;
    void* lazyEntry_ = nullptr;
    const TextureCache::Rows* lazyRows_ = nullptr;
};

// Texture functions of the texture-function register.
enum class TextureFunction : uint8_t { Modulate = 0, Decal = 1, Blend = 2, Replace = 3, Add = 4 };

namespace texfn {
// x / 255 rounded to nearest, for x in 0..65025.
inline uint8_t div255(uint32_t x) {
    return uint8_t((x + 128 + ((x + 128) >> 8)) >> 8);
}
inline uint8_t mul8(uint32_t a, uint32_t b) {
    return div255(a * b);
}
// (a * (255 - t) + b * t) / 255 rounded up: t = 0 gives a and t = 255 gives b exactly.
inline uint8_t mixUp(uint32_t a, uint32_t b, uint32_t t) {
    return uint8_t((a * (255 - t) + b * t + 254) / 255);
}
// The same mix doubled before it is rounded up, saturated.
inline uint8_t mixUpDoubled(uint32_t a, uint32_t b, uint32_t t) {
    return uint8_t(std::min<uint32_t>((2 * (a * (255 - t) + b * t) + 254) / 255, 255));
}
// The doubled modulate a * b / 127.5, truncated and saturated: 0xAA by 0x5F gives 0x7F, and
// a full texel by 0x7F saturates.
inline uint8_t mul8Doubled(uint32_t a, uint32_t b) {
    return uint8_t(std::min<uint32_t>(a * b / 127, 255));
}
inline uint8_t doubled(uint32_t a) {
    return uint8_t(std::min<uint32_t>(2 * a, 255));
}
inline uint8_t addSat(uint32_t a, uint32_t b) {
    return uint8_t(std::min<uint32_t>(a + b, 255));
}

}  // namespace texfn

// Combines the interpolated fragment colour with a texel. `useTextureAlpha` is the register's
// RGBA bit (else the fragment's alpha is kept); `doubleColour` is the colour-doubling bit.
[[gnu::always_inline]] inline Rgba applyTextureFunction(TextureFunction function, Rgba f, Rgba t,
                                                        Rgba env, bool useTextureAlpha,
                                                        bool doubleColour) {
    Rgba out;
    switch (function) {
        case TextureFunction::Modulate:
            if (doubleColour) {
                return {texfn::mul8Doubled(f.r, t.r), texfn::mul8Doubled(f.g, t.g),
                        texfn::mul8Doubled(f.b, t.b),
                        useTextureAlpha ? texfn::mul8(f.a, t.a) : f.a};
            }
            return {texfn::mul8(f.r, t.r), texfn::mul8(f.g, t.g), texfn::mul8(f.b, t.b),
                    useTextureAlpha ? texfn::mul8(f.a, t.a) : f.a};
        case TextureFunction::Decal:
            // The mixes are doubled before they are rounded (up).
            if (!useTextureAlpha)
                out = {t.r, t.g, t.b, f.a};
            else if (doubleColour)
                return {texfn::mixUpDoubled(f.r, t.r, t.a), texfn::mixUpDoubled(f.g, t.g, t.a),
                        texfn::mixUpDoubled(f.b, t.b, t.a), f.a};
            else
                return {texfn::mixUp(f.r, t.r, t.a), texfn::mixUp(f.g, t.g, t.a),
                        texfn::mixUp(f.b, t.b, t.a), f.a};
            break;
        case TextureFunction::Blend: {
            const uint8_t a = useTextureAlpha ? texfn::mul8(f.a, t.a) : f.a;
            if (doubleColour)
                return {texfn::mixUpDoubled(f.r, env.r, t.r), texfn::mixUpDoubled(f.g, env.g, t.g),
                        texfn::mixUpDoubled(f.b, env.b, t.b), a};
            return {texfn::mixUp(f.r, env.r, t.r), texfn::mixUp(f.g, env.g, t.g),
                    texfn::mixUp(f.b, env.b, t.b), a};
        }
        case TextureFunction::Replace:
            out = {t.r, t.g, t.b, useTextureAlpha ? t.a : f.a};
            break;
        default:  // Add, and the register's unused codes 5-7
            out = {texfn::addSat(f.r, t.r), texfn::addSat(f.g, t.g), texfn::addSat(f.b, t.b),
                   useTextureAlpha ? texfn::mul8(f.a, t.a) : f.a};
            break;
    }
    if (doubleColour) {
        out.r = texfn::doubled(out.r);
        out.g = texfn::doubled(out.g);
        out.b = texfn::doubled(out.b);
    }
    return out;
}

}  // namespace host
