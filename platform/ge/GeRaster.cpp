#include "platform/ge/GeRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GE_HAVE_AVX2_ROWS 1
#endif

#include "platform/base/CpuFeatures.h"
#include "platform/mem/GuestMemory.h"

namespace ge {
namespace {

#if defined(GE_HAVE_AVX2_ROWS)
const bool g_avx2 = host::cpu::avx2();

// `bytes` bytes from p (a multiple of 2, at least 2) of a pattern that repeats every 2 or 4
// bytes, `pattern` its first four: 32 bytes a store, the last store and those of short runs
// overlapping the ones before (they write the same bytes there).
__attribute__((target("avx2"))) inline void fillPatternAvx2(uint8_t* p, size_t bytes,
                                                            uint32_t pattern) {
    if (bytes >= 32) {
        const __m256i v = _mm256_set1_epi32(int(pattern));
        for (size_t i = 0; i + 32 < bytes; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + bytes - 32), v);
    } else if (bytes >= 16) {
        const __m128i v = _mm_set1_epi32(int(pattern));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + bytes - 16), v);
    } else if (bytes >= 8) {
        const uint64_t v = uint64_t(pattern) * 0x100000001ull;
        std::memcpy(p, &v, 8);
        std::memcpy(p + bytes - 8, &v, 8);
    } else if (bytes >= 4) {
        std::memcpy(p, &pattern, 4);
        std::memcpy(p + bytes - 4, &pattern, 4);
    } else {
        std::memcpy(p, &pattern, 2);
    }
}
// fillPatternAvx2 with four stores a step over long runs (the held rows' write-out is bound by
// its stores: fewer instructions between them let the next row's loads start sooner).
__attribute__((target("avx2"))) inline void fillRunAvx2(uint8_t* p, size_t bytes,
                                                        uint32_t pattern) {
    if (bytes < 160) {
        fillPatternAvx2(p, bytes, pattern);
        return;
    }
    const __m256i v = _mm256_set1_epi32(int(pattern));
    size_t i = 0;
    for (; i + 128 < bytes; i += 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 32), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 64), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 96), v);
    }
    for (; i + 32 < bytes; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + bytes - 32), v);
}

// n words or depths of one value.
__attribute__((target("avx2"))) void fillWordsAvx2(uint32_t* p, int n, uint32_t word) {
    if (n > 0)
        fillRunAvx2(reinterpret_cast<uint8_t*>(p), size_t(n) * 4, word);
}
__attribute__((target("avx2"))) void fillDepthsAvx2(uint16_t* p, int n, uint16_t z) {
    if (n > 0)
        fillRunAvx2(reinterpret_cast<uint8_t*>(p), size_t(n) * 2, uint32_t(z) * 0x10001u);
}
// `chunks` times 32 bytes from p become (old & keep) | value, with the value's 64-bit words
// lo, hi, lo, hi.
__attribute__((target("avx2"))) void maskedFillAvx2(uint8_t* p, int chunks, uint64_t keep,
                                                    uint64_t lo, uint64_t hi) {
    const __m256i k = _mm256_set1_epi64x(int64_t(keep));
    const __m256i v = _mm256_setr_epi64x(int64_t(lo), int64_t(hi), int64_t(lo), int64_t(hi));
    for (int i = 0; i < chunks; ++i) {
        __m256i* q = reinterpret_cast<__m256i*>(p + size_t(i) * 32);
        _mm256_storeu_si256(q, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(q), k), v));
    }
}
#endif

// Masked clears 32 bytes at a time where the processor has AVX2 (when `wide`): from p, the
// pixels of `chunks` 32-byte runs; returns the bytes done.
inline size_t maskedFill([[maybe_unused]] uint8_t* p, [[maybe_unused]] int chunks,
                         [[maybe_unused]] uint64_t keep, [[maybe_unused]] uint64_t lo,
                         [[maybe_unused]] uint64_t hi, [[maybe_unused]] bool wide) {
#if defined(GE_HAVE_AVX2_ROWS)
    if (wide && chunks > 0) {
        maskedFillAvx2(p, chunks, keep, lo, hi);
        return size_t(chunks) * 32;
    }
#endif
    return 0;
}

// Fills p[0, n) with `v`, 32 bytes a store where the processor has AVX2 (when `wide`).
inline void fillWords(uint32_t* p, int n, uint32_t v, [[maybe_unused]] bool wide) {
#if defined(GE_HAVE_AVX2_ROWS)
    if (wide) {
        fillWordsAvx2(p, n, v);
        return;
    }
#endif
    std::fill(p, p + n, v);
}
inline void fillDepths(uint16_t* p, int n, uint16_t z, [[maybe_unused]] bool wide) {
#if defined(GE_HAVE_AVX2_ROWS)
    if (wide) {
        fillDepthsAvx2(p, n, z);
        return;
    }
#endif
    std::fill(p, p + n, z);
}

inline host::Rgba rgbaFromWord(uint32_t w) {
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

inline int clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
inline uint8_t toByte(float v) {
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return uint8_t(v + 0.5f);
}

inline bool compare(int func, int a, int b) {
    switch (func) {
        case 0:
            return false;
        case 1:
            return true;
        case 2:
            return a == b;
        case 3:
            return a != b;
        case 4:
            return a < b;
        case 5:
            return a <= b;
        case 6:
            return a > b;
        default:
            return a >= b;
    }
}

// Stencil operation on the stored stencil of a `bits`-wide buffer (8888: 8 bits, 4444: 4, 5551:
// 1), as the 8-bit alpha it decodes to; steps and inversion work on the stored bits.
inline int stencilOp(int op, int value, int ref, int bits) {
    const int max = (1 << bits) - 1;
    const int shift = 8 - bits;
    const int stored = value >> shift;
    auto widen = [&](int v) { return bits == 8 ? v : bits == 4 ? v * 17 : (v ? 255 : 0); };
    switch (op) {
        case 0:
            return value;
        case 1:
            return 0;
        case 2:
            return ref;
        case 3:
            return widen(~stored & max);
        case 4:
            return widen(stored < max ? stored + 1 : max);
        case 5:
            return widen(stored > 0 ? stored - 1 : 0);
        default:
            return value;
    }
}

// Blend factor for one channel set; `isSrc` selects the meaning of codes 0 and 1. The
// one-minus colour factors take 1 as 256 (0xA0 over white keeps 0x60 of it), the one-minus
// alpha factors take it as 255 (an alpha of 1 over 0xD3 keeps 0xD2).
inline void factor(int code, bool isSrc, host::Rgba src, host::Rgba dst, host::Rgba fix,
                   int out[3]) {
    int v;
    switch (code) {
        case 0:
            if (isSrc) {
                out[0] = dst.r;
                out[1] = dst.g;
                out[2] = dst.b;
            } else {
                out[0] = src.r;
                out[1] = src.g;
                out[2] = src.b;
            }
            return;
        case 1:
            if (isSrc) {
                out[0] = 256 - dst.r;
                out[1] = 256 - dst.g;
                out[2] = 256 - dst.b;
            } else {
                out[0] = 256 - src.r;
                out[1] = 256 - src.g;
                out[2] = 256 - src.b;
            }
            return;
        case 2:
            v = src.a;
            break;
        case 3:
            v = 255 - src.a;
            break;
        case 4:
            v = dst.a;
            break;
        case 5:
            v = 255 - dst.a;
            break;
        case 6:
            v = 2 * src.a;
            break;
        case 7:
            v = std::max(0, 255 - 2 * src.a);
            break;
        case 8:
            v = 2 * dst.a;
            break;
        case 9:
            v = std::max(0, 255 - 2 * dst.a);
            break;
        default:
            out[0] = fix.r;
            out[1] = fix.g;
            out[2] = fix.b;
            return;
    }
    out[0] = out[1] = out[2] = v;
}

inline uint32_t logic(int op, uint32_t s, uint32_t d) {
    switch (op) {
        case 0:
            return 0;
        case 1:
            return s & d;
        case 2:
            return s & ~d;
        case 3:
            return s;
        case 4:
            return ~s & d;
        case 5:
            return d;
        case 6:
            return s ^ d;
        case 7:
            return s | d;
        case 8:
            return ~(s | d);
        case 9:
            return ~(s ^ d);
        case 10:
            return ~d;
        case 11:
            return s | ~d;
        case 12:
            return ~s;
        case 13:
            return ~s | d;
        case 14:
            return ~(s & d);
        default:
            return 0xffffffffu;
    }
}

inline int toDepth(float z) {
    if (!(z > 0.0f))
        return 0;
    if (z >= 65535.0f)
        return 65535;
    return int(z);
}
// The GE's screen space is 4096 pixels wide; anything far outside it (or not a number) is
// dropped before the integer set-up can overflow.
constexpr float kMaxCoord = 1 << 20;
inline bool sane(const ScreenVertex& v) {
    return std::fabs(v.x) < kMaxCoord && std::fabs(v.y) < kMaxCoord;
}
inline uint32_t packRgba(host::Rgba c) {
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

// Guest range check for a buffer of `rows` rows; returns how many rows fit in memory.
int rowsInMemory(uint32_t addr, int stride, int bpp, int rows) {
    if (stride <= 0)
        return 0;
    for (int r = rows; r > 0; r = r / 2) {
        uint64_t bytes = uint64_t(r) * uint32_t(stride) * uint32_t(bpp);
        if (bytes <= 0xffffffffu && guest::isValid(addr, uint32_t(bytes))) {
            // Refine upwards linearly from the found power of two is unnecessary for the
            // usual case where everything fits.
            if (r == rows)
                return r;
            int lo = r, hi = std::min(rows, r * 2);
            while (lo < hi) {
                int mid = (lo + hi + 1) / 2;
                uint64_t b = uint64_t(mid) * uint32_t(stride) * uint32_t(bpp);
                if (guest::isValid(addr, uint32_t(b)))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            return lo;
        }
    }
    return 0;
}

}  // namespace

bool makeRasterSetup(const GeState& st, bool through, host::TextureCache& cache, RasterSetup& s) {
    const uint32_t* r = st.regs;
    auto arg = [&](int c) { return r[c] & 0xffffff; };
    auto on = [&](int c) { return (r[c] & 1) != 0; };
    s = RasterSetup{};
    s.through = through;
    s.fbFormat = host::PixelFormat(arg(FRAMEBUFPIXFORMAT) & 3);
    s.fbBpp = s.fbFormat == host::PixelFormat::P8888 ? 4 : 2;
    s.fbStride = int(arg(FRAMEBUFWIDTH) & 0x7fc);
    uint32_t fbAddr = guest::kVramBase | (arg(FRAMEBUFPTR) & 0x1ffff0);
    s.zbStride = int(arg(ZBUFWIDTH) & 0x7fc);
    uint32_t zbAddr = guest::kVramBase | (arg(ZBUFPTR) & 0x1ffff0);

    int x0 = int(arg(SCISSOR1) & 0x3ff), y0 = int((arg(SCISSOR1) >> 10) & 0x3ff);
    int x1 = int(arg(SCISSOR2) & 0x3ff), y1 = int((arg(SCISSOR2) >> 10) & 0x3ff);
    int rx1 = int(arg(REGION2) & 0x3ff), ry1 = int((arg(REGION2) >> 10) & 0x3ff);
    if (arg(REGION2) != 0) {
        x0 = std::max(x0, int(arg(REGION1) & 0x3ff));
        y0 = std::max(y0, int((arg(REGION1) >> 10) & 0x3ff));
        x1 = std::min(x1, rx1);
        y1 = std::min(y1, ry1);
    }
    x1 = std::min(x1, s.fbStride - 1);
    int fbRows = rowsInMemory(fbAddr, s.fbStride, s.fbBpp, y1 + 1);
    y1 = std::min(y1, fbRows - 1);

    uint32_t cm = arg(CLEARMODE);
    s.clear = cm & 1;
    s.clearColour = cm & 0x100;
    s.clearStencil = cm & 0x200;
    s.clearDepth = cm & 0x400;

    s.depthTest = !s.clear && on(DEPTHTEST);
    s.depthFunc = int(arg(ZTESTFUNC) & 7);
    s.depthWrite = !(arg(ZWRITEDISABLE) & 1);
    bool needZ = s.clear ? s.clearDepth : s.depthTest;
    if (needZ) {
        if (s.zbStride <= 0)
            return false;
        x1 = std::min(x1, s.zbStride - 1);
        int zRows = rowsInMemory(zbAddr, s.zbStride, 2, y1 + 1);
        y1 = std::min(y1, zRows - 1);
        s.zb = static_cast<uint16_t*>(guest::toHost(zbAddr));
    }
    if (s.fbStride <= 0 || fbRows <= 0)
        return false;
    s.fb = static_cast<uint8_t*>(guest::toHost(fbAddr));
    s.clipX0 = x0;
    s.clipY0 = y0;
    s.clipX1 = x1;
    s.clipY1 = y1;

    s.flat = (arg(SHADEMODE) & 1) == 0;
    s.textured = !s.clear && on(TEXTURE);
    if (s.textured) {
        textureStateFromRegs(st, s.tex);
        // Through-mode CLUT textures decode only the rows the draws ask for (the GE's draw
        // makes sure of them before it queues a primitive).
        s.prepared.prepare(s.tex, cache, through);
        s.lodSlope = argFloat(r[TEXLODSLOPE]);
        uint32_t tf = arg(TEXFUNC);
        s.texFunc = host::TextureFunction(std::min<uint32_t>(tf & 7, 4));
        s.texAlpha = tf & 0x100;
        s.texDouble = tf & 0x10000;
        s.envColour = rgbaFromWord(arg(TEXENVCOLOR));
    }
    s.fog = !s.clear && !through && on(FOG);
    s.fogColour = rgbaFromWord(arg(FOGCOLOR));
    s.secondary = !through && on(LIGHTING) && (arg(LIGHTMODE) & 1);

    s.minZ = int(arg(MINZ) & 0xffff);
    s.maxZ = int(arg(MAXZ) & 0xffff);
    s.colourTest = !s.clear && on(COLORTEST);
    s.colourFunc = int(arg(COLORTESTFUNC) & 3);
    s.colourRef = arg(COLORREF);
    s.colourMask = arg(COLORTESTMASK);
    s.alphaFunc = int(arg(ALPHATESTFUNC) & 7);
    s.alphaRef = int((arg(ALPHATESTFUNC) >> 8) & 0xff);
    s.alphaMask = int((arg(ALPHATESTFUNC) >> 16) & 0xff);
    // A test every fragment passes (always, or at least a masked reference of 0) tests nothing.
    s.alphaTest = !s.clear && on(ALPHATEST) && s.alphaFunc != 1 &&
                  !(s.alphaFunc == 7 && (s.alphaRef & s.alphaMask) == 0);
    s.stencilTest = !s.clear && on(STENCILTEST) && s.fbFormat != host::PixelFormat::P5650;
    s.stencilFunc = int(arg(STENCILTESTFUNC) & 7);
    s.stencilRef = int((arg(STENCILTESTFUNC) >> 8) & 0xff);
    s.stencilMask = int((arg(STENCILTESTFUNC) >> 16) & 0xff);
    s.sFail = int(arg(STENCILOP) & 7);
    s.zFail = int((arg(STENCILOP) >> 8) & 7);
    s.zPass = int((arg(STENCILOP) >> 16) & 7);

    s.blend = !s.clear && on(BLEND);
    s.blendSrc = int(arg(BLENDMODE) & 0xf);
    s.blendDst = int((arg(BLENDMODE) >> 4) & 0xf);
    s.blendEq = int((arg(BLENDMODE) >> 8) & 7);
    s.fixA = rgbaFromWord(arg(BLENDFIXEDA));
    s.fixB = rgbaFromWord(arg(BLENDFIXEDB));
    s.logicOpOn = !s.clear && on(LOGICOPENABLE);
    s.logicOp = int(arg(LOGICOP) & 0xf);
    s.rgbMask = arg(MASKRGB);
    s.alphaMaskBits = uint8_t(arg(MASKALPHA));
    bool standardBlend = s.blend && s.blendEq == 0 && s.blendSrc == 2 && s.blendDst == 3;
    // The colour times a fixed white plus the destination times a fixed black is the colour:
    // such a blend writes it, as with blending off.
    const bool writesColour = s.blend && s.blendEq == 0 && s.blendSrc >= 10 && s.blendDst >= 10 &&
                              (packRgba(s.fixA) & 0xffffffu) == 0xffffffu &&
                              (packRgba(s.fixB) & 0xffffffu) == 0;
    s.dither = on(DITHER);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            int v = int((arg(DITH0 + row) >> (col * 4)) & 0xf);
            s.ditherMatrix[row][col] = int8_t(v >= 8 ? v - 16 : v);
        }
    s.stencilBits = s.fbFormat == host::PixelFormat::P8888   ? 8
                    : s.fbFormat == host::PixelFormat::P4444 ? 4
                    : s.fbFormat == host::PixelFormat::P5551 ? 1
                                                             : 0;
    s.fast = !s.clear && s.fbFormat == host::PixelFormat::P8888 && !s.colourTest &&
             !s.stencilTest && !s.logicOpOn && s.rgbMask == 0 && !s.dither &&
             (!s.blend || standardBlend || writesColour);
    s.fast16 = !s.clear && s.fbBpp == 2 && !s.colourTest && !s.stencilTest && !s.logicOpOn &&
               s.rgbMask == 0 && !s.dither && (!s.blend || standardBlend || writesColour);
    s.fastAlphaBlend = standardBlend;
    s.fastOwnBlend = !s.clear && !s.colourTest && !s.stencilTest && !s.logicOpOn &&
                     s.rgbMask == 0 && !s.dither && s.blend && !standardBlend && !writesColour;
    s.fastDither16 = !s.clear && s.fbBpp == 2 && !s.colourTest && !s.stencilTest && !s.logicOpOn &&
                     s.rgbMask == 0 && s.dither && (!s.blend || standardBlend || writesColour);
    s.fastClear = s.clear;
    if (!rasterFastPaths())
        s.fast = s.fast16 = s.fastOwnBlend = s.fastDither16 = s.fastClear = false;
    if (s.clipX0 <= s.clipX1 && s.clipY0 <= s.clipY1) {
        auto span = [&](uint32_t addr, int stride, int bpp) {
            uint32_t hi = addr + uint32_t(s.clipY1 + 1) * uint32_t(stride) * uint32_t(bpp);
            s.writeLo = s.writeLo == s.writeHi ? addr : std::min(s.writeLo, addr);
            s.writeHi = std::max(s.writeHi, hi);
        };
        span(fbAddr, s.fbStride, s.fbBpp);
        if (s.zb)
            span(zbAddr, s.zbStride, 2);
    }
    return true;
}

namespace {
std::atomic<bool> g_fastPaths{true};
std::atomic<int> g_vectorLanes{16};

// Whether a processor feature (`cpu`) may be used with `lanes` 32-bit lanes on this thread.
inline bool lanesOn(bool cpu, int lanes) {
    return cpu && g_vectorLanes.load(std::memory_order_relaxed) >= lanes;
}

// Whether fills may use 32-byte stores.
inline bool wideStores() {
#if defined(GE_HAVE_AVX2_ROWS)
    return lanesOn(g_avx2, 8);
#else
    return false;
#endif
}
}  // namespace

const char* rasterPathName(RasterPath path) {
    static const char* const kNames[kRasterPathCount] = {
        "clear",          "sprite",           "triangle", "triangle-affine", "triangle-fill",
        "sprite-general", "triangle-general", "line",     "point",           "clear-skipped"};
    return kNames[int(path)];
}

void setRasterVectorLanes(int lanes) {
    g_vectorLanes.store(lanes, std::memory_order_relaxed);
}

void setRasterFastPaths(bool on) {
    g_fastPaths.store(on, std::memory_order_relaxed);
}
bool rasterFastPaths() {
    return g_fastPaths.load(std::memory_order_relaxed);
}

ClearFill makeClearFill(const RasterSetup& s, host::Rgba c, int z) {
    ClearFill f;
    f.depth = s.clearDepth;
    f.z = z;
    if (!s.clearColour && !s.clearStencil)
        return f;
    f.colour = true;
    const uint32_t written = (s.clearColour ? 0x00ffffffu : 0) | (s.clearStencil ? 0xff000000u : 0);
    const uint32_t keep8 = (s.rgbMask & 0xffffff) | (uint32_t(s.alphaMaskBits) << 24) | ~written;
    host::Rgba base = c;
    base.a = s.stencilBits == 4 ? uint8_t((c.a & 0xf) * 17) : c.a;
    const bool wide = s.fbFormat == host::PixelFormat::P8888;
    f.keep = wide ? keep8 : host::encodePixel(s.fbFormat, rgbaFromWord(keep8)) & 0xffff;
    f.dithered = s.dither && s.clearColour;
    if (!f.dithered) {
        const uint32_t v = (wide ? packRgba(base) : host::encodePixel(s.fbFormat, base)) & ~f.keep;
        for (auto& row : f.value)
            std::fill(row, row + 4, v);
        return f;
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            host::Rgba out = base;
            int d = s.ditherMatrix[row][col];
            out.r = uint8_t(clamp255(out.r + d));
            out.g = uint8_t(clamp255(out.g + d));
            out.b = uint8_t(clamp255(out.b + d));
            f.value[row][col] =
                (wide ? packRgba(out) : host::encodePixel(s.fbFormat, out)) & ~f.keep;
        }
    return f;
}

bool clearFillCovers(const ClearFill& a, const ClearFill& b) {
    if (b.depth && (!a.depth || a.z != b.z))
        return false;
    if (!b.colour)
        return true;
    // b writes only bits a wrote, with a's values.
    if (!a.colour || (~b.keep & a.keep) != 0)
        return false;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((a.value[row][col] & ~b.keep) != b.value[row][col])
                return false;
    return true;
}

bool clearFillsEqual(const ClearFill& a, const ClearFill& b) {
    return clearFillCovers(a, b) && clearFillCovers(b, a) && a.keep == b.keep;
}

bool spritePixels(const RasterSetup& s, int y0, int y1, const ScreenVertex& v0,
                  const ScreenVertex& v1, PixelRect& r) {
    if (!sane(v0) || !sane(v1))
        return false;
    const float xa = std::min(v0.x, v1.x), xb = std::max(v0.x, v1.x);
    const float ya = std::min(v0.y, v1.y), yb = std::max(v0.y, v1.y);
    // Pixels whose centre lies in [a, b).
    r.x0 = std::max(s.clipX0, ceilToInt(xa - 0.5f));
    r.x1 = std::min(s.clipX1, ceilToInt(xb - 0.5f) - 1);
    r.y0 = std::max(std::max(s.clipY0, y0), ceilToInt(ya - 0.5f));
    r.y1 = std::min(std::min(s.clipY1, y1), ceilToInt(yb - 0.5f) - 1);
    return r.x0 <= r.x1 && r.y0 <= r.y1;
}

ClearFill clearFillOf(const RasterSetup& s, const ScreenVertex& v1) {
    return makeClearFill(s, host::Rgba{toByte(v1.r), toByte(v1.g), toByte(v1.b), toByte(v1.a)},
                         toDepth(v1.z));
}

void HeldRows::begin(uint8_t* fb, int fbStride, int bytes, uint16_t* zb, int zbStride, int rows) {
    fb_ = fb;
    fbStride_ = fbStride;
    fbBytes_ = bytes;
    zb_ = zb;
    zbStride_ = zbStride;
    if (rows_.size() < size_t(rows)) {
        rows_.resize(size_t(rows));
        marked_.resize(size_t(rows), 0);
    }
}

namespace {
#if defined(GE_HAVE_AVX2_ROWS)
// fillRunAvx2 of p and of q, `bytes` each, in one pass over long runs: the bytes of the two
// calls in turn where the runs do not overlap.
__attribute__((target("avx2"))) inline void fillRunsAvx2(uint8_t* p, uint8_t* q, size_t bytes,
                                                         uint32_t pa, uint32_t pq) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(q);
    if (bytes < 160 || (a < b + bytes && b < a + bytes)) {
        fillRunAvx2(p, bytes, pa);
        fillRunAvx2(q, bytes, pq);
        return;
    }
    const __m256i u = _mm256_set1_epi32(int(pa)), v = _mm256_set1_epi32(int(pq));
    size_t i = 0;
    for (; i + 128 < bytes; i += 128)
        for (size_t j = 0; j < 128; j += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + j), u);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i + j), v);
        }
    for (; i + 32 < bytes; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), u);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i), v);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + bytes - 32), u);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + bytes - 32), v);
}

// The runs [0, n) of one held row, the first from x, stored to its frame buffer row fb
// (`bytes` a pixel) and depth row zb.
template <class Run>
__attribute__((target("avx2"))) void writeRunsAvx2(const Run* run, int n, int x, uint8_t* fb,
                                                   int bytes, uint16_t* zb) {
    for (int k = 0; k < n; ++k) {
        const Run& u = run[k];
        const size_t count = size_t(u.x1 - x + 1);
        uint8_t* colours = fb + size_t(x) * size_t(bytes);
        uint8_t* depths = reinterpret_cast<uint8_t*>(zb + x);
        const uint32_t z = uint32_t(u.z) * 0x10001u;
        if (bytes == 4) {
            fillRunAvx2(colours, count * 4, u.word);
            fillRunAvx2(depths, count * 2, z);
        } else {
            fillRunsAvx2(colours, depths, count * 2, (u.word & 0xffffu) * 0x10001u, z);
        }
        x = u.x1 + 1;
    }
}
#endif
}  // namespace

void HeldRows::writeRows(int y0, int y1) {
    y1 = std::min(y1, int(rows_.size()) - 1);
#if defined(GE_HAVE_AVX2_ROWS)
    const bool wide = wideStores();
#else
    const bool wide = false;
#endif
    for (int y = std::max(y0, 0); y <= y1; ++y) {
        if (!marked_[size_t(y)])
            continue;
        marked_[size_t(y)] = 0;
        Row& r = rows_[size_t(y)];
#if defined(GE_HAVE_AVX2_ROWS)
        if (wide && !r.depthOnly) {
            writeRunsAvx2(r.run, r.n, r.x0, fb_ + size_t(y) * size_t(fbStride_) * size_t(fbBytes_),
                          fbBytes_, zb_ + size_t(y) * size_t(zbStride_));
            r.n = 0;
            continue;
        }
#endif
        if (!r.depthOnly)
            storeColours(y);
        uint16_t* zb = zb_ + size_t(y) * size_t(zbStride_);
        for (int k = 0, x = r.x0; k < r.n; x = r.run[k++].x1 + 1)
            fillDepths(zb + x, r.run[k].x1 - x + 1, r.run[k].z, wide);
        r.depthOnly = false;
        r.n = 0;
    }
}

void HeldRows::storeColours(int y) {
    const Row& r = rows_[size_t(y)];
    uint8_t* fb = fb_ + size_t(y) * size_t(fbStride_) * size_t(fbBytes_);
    const bool wide = wideStores();
    for (int k = 0, x = r.x0; k < r.n; x = r.run[k++].x1 + 1) {
        const Run& u = r.run[k];
        if (fbBytes_ == 4)
            fillWords(reinterpret_cast<uint32_t*>(fb) + x, u.x1 - x + 1, u.word, wide);
        else  // 16-bit pixels are filled as depths are
            fillDepths(reinterpret_cast<uint16_t*>(fb) + x, u.x1 - x + 1, uint16_t(u.word), wide);
    }
}

// Runs built left to right without a gap from x0, neighbours of the same word and depth merged.
struct HeldRows::Built {
    int x0 = 0;
    Run item[kMaxRuns + 2];
    int m = 0;
    void push(int from, int x1, uint32_t word, uint16_t z) {
        if (m > 0 && item[m - 1].word == word && item[m - 1].z == z) {
            item[m - 1].x1 = int16_t(x1);
            return;
        }
        if (m == 0)
            x0 = from;
        item[m++] = Run{int16_t(x1), z, word};
    }
};

bool HeldRows::commit(Row& r, const Built& out) {
    if (out.m > kMaxRuns)
        return false;
    // Run by run: a copy of the whole array would read runs it has just stored.
    for (int i = 0; i < out.m; ++i)
        r.run[i] = out.item[i];
    r.x0 = int16_t(out.x0);
    r.n = uint8_t(out.m);
    return true;
}

template <class Op>
bool HeldRows::apply(int y, int x0, int x1, Op&& op, uint64_t& passed) {
    Row& r = rows_[size_t(y)];
    const int n = r.n;
    if (n == 0 || r.depthOnly || x0 < r.x0 || x1 > r.run[n - 1].x1)
        return false;
    int k = 0;
    while (r.run[k].x1 < x0)
        ++k;
    int j = k;
    while (r.run[j].x1 < x1)
        ++j;
    const int from = r.start(k);
    uint64_t count = 0;
    if (from == x0 && r.run[j].x1 == x1) {
        // Whole runs: changed where they are, then joined to equal neighbours.
        for (int i = k, x = from; i <= j; x = r.run[i++].x1 + 1) {
            Run& u = r.run[i];
            const Result res = op(u.word, u.z);
            if (res.pass)
                count += uint64_t(u.x1 - x + 1);
            u.word = res.word;
            u.z = res.z;
        }
        int m = std::max(k, 1);
        const int last = std::min(j + 1, n - 1);
        for (int i = m; i < n; ++i) {
            Run& prev = r.run[m - 1];
            const Run& u = r.run[i];
            if (i <= last && u.word == prev.word && u.z == prev.z)
                prev.x1 = u.x1;
            else
                r.run[m++] = u;
        }
        r.n = uint8_t(m);
        passed += count;
        return true;
    }
    if (k == j) {
        // Inside one run: it is cut in two or three, or gives up a part to its neighbour.
        const Run u = r.run[k];
        const Result res = op(u.word, u.z);
        const uint64_t count = res.pass ? uint64_t(x1 - x0 + 1) : 0;
        if (res.word == u.word && res.z == u.z) {
            passed += count;
            return true;
        }
        const bool left = from<x0, right = u.x1> x1;
        auto same = [&](const Run& o) { return o.word == res.word && o.z == res.z; };
        if (!left && k > 0 && same(r.run[k - 1])) {
            r.run[k - 1].x1 = int16_t(x1);
        } else if (!right && k + 1 < n && same(r.run[k + 1])) {
            r.run[k].x1 = int16_t(x0 - 1);
        } else {
            const int splits = 1 + int(left) + int(right);
            if (n + splits - 1 > kMaxRuns)
                return false;
            for (int i = n - 1; i > k; --i)
                r.run[i + splits - 1] = r.run[i];
            int at = k;
            if (left)
                r.run[at++] = Run{int16_t(x0 - 1), u.z, u.word};
            r.run[at++] = Run{int16_t(x1), res.z, res.word};
            if (right)
                r.run[at] = u;
            r.n = uint8_t(n + splits - 1);
        }
        passed += count;
        return true;
    }
    Built out;
    for (int i = 0, x = r.x0; i < n; x = r.run[i++].x1 + 1) {
        const Run u = r.run[i];
        if (i < k || i > j) {
            out.push(x, u.x1, u.word, u.z);
            continue;
        }
        if (x < x0)
            out.push(x, x0 - 1, u.word, u.z);
        const int lo = std::max(x, x0), hi = std::min<int>(u.x1, x1);
        const Result res = op(u.word, u.z);
        if (res.pass)
            count += uint64_t(hi - lo + 1);
        out.push(lo, hi, res.word, res.z);
        if (u.x1 > x1)
            out.push(x1 + 1, u.x1, u.word, u.z);
    }
    if (!commit(r, out))
        return false;
    passed += count;
    return true;
}

template <class Pred>
bool HeldRows::eachDepth(int y, int x0, int x1, Pred&& pred) const {
    const Row& r = rows_[size_t(y)];
    const int n = r.n;
    if (n == 0 || r.depthOnly || x0 < r.x0 || x1 > r.run[n - 1].x1)
        return false;
    for (int k = 0; k < n && r.start(k) <= x1; ++k)
        if (r.run[k].x1 >= x0 && !pred(r.run[k].z))
            return false;
    return true;
}

template <class Decide>
__attribute__((always_inline)) inline int HeldRows::testHeldDepth(int y, int x0, int x1,
                                                                  Decide&& decide) {
    Row& r = rows_[size_t(y)];
    int k = 0;
    while (k < r.n && r.run[k].x1 < x0)
        ++k;
    const int pass = k < r.n && r.start(k) <= x0 && r.run[k].x1 >= x1 ? decide(r.run[k].z) : -1;
    if (pass < 0) {
        writeOut(y, y);
        return -1;
    }
    if (!r.depthOnly) {
        storeColours(y);
        r.depthOnly = true;
    }
    return pass;
}

template <class DecideA, class DecideB>
__attribute__((always_inline)) inline void HeldRows::testHeldDepths(int y, int x0a, int x1a,
                                                                    DecideA&& decideA, int& passA,
                                                                    int x0b, int x1b,
                                                                    DecideB&& decideB, int& passB) {
    Row& r = rows_[size_t(y)];
    const int lo = std::min(x0a, x0b), hi = std::max(x1a, x1b);
    int k = 0;
    while (k < r.n && r.run[k].x1 < lo)
        ++k;
    if (k < r.n && r.start(k) <= lo && r.run[k].x1 >= hi) {
        // One run covers both spans: each call would find it.
        const uint16_t z = r.run[k].z;
        passA = decideA(z);
        if (passA >= 0) {
            if (!r.depthOnly) {
                storeColours(y);
                r.depthOnly = true;
            }
            passB = decideB(z);
            if (passB < 0)
                writeOut(y, y);
            return;
        }
        writeOut(y, y);
    } else {
        passA = testHeldDepth(y, x0a, x1a, decideA);
    }
    passB = testHeldDepth(y, x0b, x1b, decideB);
}

template <class Op>
__attribute__((always_inline)) inline bool HeldRows::applyAsRecent(int y, int x0, int x1, Op&& op,
                                                                   uint64_t& passed,
                                                                   Recent& recent) {
    Row& r = rows_[size_t(y)];
    auto copy = [](Row& to, const Row& from) {
    // The first line whole (most rows hold no more), then the runs after it.
#if defined(__SSE2__)
        const __m128i* f = reinterpret_cast<const __m128i*>(&from);
        __m128i* t = reinterpret_cast<__m128i*>(&to);
        const __m128i a = _mm_load_si128(f), b = _mm_load_si128(f + 1), c = _mm_load_si128(f + 2),
                      d = _mm_load_si128(f + 3);
        _mm_store_si128(t, a);
        _mm_store_si128(t + 1, b);
        _mm_store_si128(t + 2, c);
        _mm_store_si128(t + 3, d);
#else
        std::memcpy(static_cast<void*>(&to), &from, 64);
#endif
        for (int i = kLineRuns; i < from.n; ++i)
            to.run[i] = from.run[i];
    };
    if (r.depthOnly)
        return false;
    if (recent.valid && recent.x0 == x0 && recent.x1 == x1 && r.n == recent.before.n &&
        r.x0 == recent.before.x0) {
        bool same = true;
        for (int i = 0; i < r.n && same; ++i) {
            const Run &a = r.run[i], &b = recent.before.run[i];
            same = a.x1 == b.x1 && a.z == b.z && a.word == b.word;
        }
        if (same) {
            copy(r, recent.after);
            passed += recent.passed;
            return true;
        }
    }
    copy(recent.before, r);
    uint64_t count = 0;
    recent.valid = apply(y, x0, x1, op, count);
    if (!recent.valid)
        return false;
    recent.x0 = x0;
    recent.x1 = x1;
    recent.passed = count;
    copy(recent.after, r);
    passed += count;
    return true;
}

bool HeldRows::clear(int y, int x0, int x1, const ClearFill& f) {
    if (f.dithered)
        return false;
    const uint32_t value = f.value[y & 3][0];
    const uint16_t z = uint16_t(f.z);
    Row& r = rows_[size_t(y)];
    if (r.depthOnly)
        writeOut(y, y);
    if (f.colour && f.keep == 0 && f.depth) {
        // Every bit written: the row holds [x0, x1] whatever it held, joined to the runs it
        // held when they touch.
        marked_[size_t(y)] = 1;
        const int n = r.n;
        if (n == 0 || x1 + 1 < r.x0 || x0 > r.run[n - 1].x1 + 1 ||
            (x0 <= r.x0 && x1 >= r.run[n - 1].x1)) {
            if (n != 0 && (x1 + 1 < r.x0 || x0 > r.run[n - 1].x1 + 1)) {
                writeOut(y, y);
                marked_[size_t(y)] = 1;
            }
            r.x0 = int16_t(x0);
            r.run[0] = Run{int16_t(x1), z, value};
            r.n = 1;
            return true;
        }
        Run& last = r.run[n - 1];
        if (x0 == last.x1 + 1) {
            // The next strip of a clear drawn in strips.
            if (last.word == value && last.z == z) {
                last.x1 = int16_t(x1);
                return true;
            }
            if (n < kMaxRuns) {
                r.run[n] = Run{int16_t(x1), z, value};
                r.n = uint8_t(n + 1);
                return true;
            }
        }
        Built out;
        int k = 0;
        for (; k < n && r.start(k) < x0; ++k)
            out.push(r.start(k), std::min<int>(r.run[k].x1, x0 - 1), r.run[k].word, r.run[k].z);
        out.push(x0, x1, value, z);
        for (k = 0; k < n; ++k)
            if (r.run[k].x1 > x1)
                out.push(std::max(r.start(k), x1 + 1), r.run[k].x1, r.run[k].word, r.run[k].z);
        if (!commit(r, out)) {
            writeOut(y, y);
            marked_[size_t(y)] = 1;
            r.x0 = int16_t(x0);
            r.run[0] = Run{int16_t(x1), z, value};
            r.n = 1;
        }
        return true;
    }
    uint64_t passed = 0;
    return apply(
        y, x0, x1,
        [&](uint32_t word, uint16_t old) {
            return Result{f.colour ? (word & f.keep) | value : word, f.depth ? z : old, true};
        },
        passed);
}

template <class InMemory>
void HeldRows::clearRows(int x0, int x1, int y0, int y1, const ClearFill& f, InMemory inMemory) {
    const bool all = f.colour && f.keep == 0 && f.depth && !f.dithered;
    const uint16_t z = uint16_t(f.z);
    int pending = -1;  // the first of the rows last found to be cleared in memory
    auto flush = [&](int y) {
        if (pending >= 0)
            inMemory(pending, y - 1);
        pending = -1;
    };
    for (int y = y0; y <= y1; ++y) {
        Row& r = rows_[size_t(y)];
        const uint32_t value = f.value[y & 3][0];
        if (r.depthOnly)
            writeOut(y, y);
        if (all) {
            // The common cases: a row held anew, and the next strip of a clear drawn in strips.
            if (r.n == 0) {
                r.x0 = int16_t(x0);
                r.run[0] = Run{int16_t(x1), z, value};
                r.n = 1;
                marked_[size_t(y)] = 1;
                flush(y);
                continue;
            }
            Run& last = r.run[r.n - 1];
            if (x0 == last.x1 + 1 && last.word == value && last.z == z) {
                last.x1 = int16_t(x1);
                flush(y);
                continue;
            }
        }
        if (clear(y, x0, x1, f)) {
            flush(y);
            continue;
        }
        writeOut(y, y);
        if (pending < 0)
            pending = y;
    }
    flush(y1 + 1);
}

// A clear-mode rectangle: every pixel becomes (old & keep) | value, the kept bits being the
// write masks and the parts the clear flags leave alone, as the general path computes them.
void Rasterizer::clearRect(int x0, int x1, int y0, int y1, const ClearFill& f) {
    const RasterSetup& s = s_;
    pixels += uint64_t(x1 - x0 + 1) * uint64_t(y1 - y0 + 1);
    if (held_) {
        // Rows held keep the clear in their runs; the rest are cleared in memory one by one.
        held_->clearRows(x0, x1, y0, y1, f, [&](int ya, int yb) {
            Rasterizer inMemory(s, ya, yb);
            inMemory.clearRect(x0, x1, ya, yb, f);
        });
        return;
    }
    if (f.colour) {
        const uint32_t keep = f.keep;
        const bool wide = s.fbFormat == host::PixelFormat::P8888;
        const bool dithered = f.dithered;
        // Masked or dithered rows four pixels at a time from x = 0 mod 4: the row's four cells
        // and the kept bits repeated in 64-bit words.
        auto pattern = [&](const uint32_t* v, int first, int bits) {
            uint64_t w = 0;
            for (int k = 0; k < 64 / bits; ++k)
                w |= uint64_t(v[(first + k) & 3] & (bits == 32 ? 0xffffffffu : 0xffffu))
                     << (k * bits);
            return w;
        };
        const uint64_t keep64 = wide ? uint64_t(keep) * 0x100000001ull
                                     : uint64_t(keep & 0xffff) * 0x0001000100010001ull;
        const bool wideFill = wideStores();
        for (int y = y0; y <= y1; ++y) {
            const uint32_t* v = f.value[y & 3];
            if (wide) {
                uint32_t* p = reinterpret_cast<uint32_t*>(s.fb + size_t(y) * s.fbStride * 4);
                if (keep == 0 && !dithered) {
                    fillWords(p + x0, x1 - x0 + 1, v[0], wideFill);
                } else {
                    int x = x0;
                    for (; x <= x1 && (x & 3) != 0; ++x)
                        p[x] = (p[x] & keep) | v[x & 3];
                    const uint64_t lo = pattern(v, 0, 32), hi = pattern(v, 2, 32);
                    x += int(maskedFill(reinterpret_cast<uint8_t*>(p + x), (x1 - x + 1) / 8, keep64,
                                        lo, hi, wideFill) /
                             4);
                    for (; x + 3 <= x1; x += 4) {
                        uint64_t w[2];
                        std::memcpy(w, p + x, 16);
                        w[0] = (w[0] & keep64) | lo;
                        w[1] = (w[1] & keep64) | hi;
                        std::memcpy(p + x, w, 16);
                    }
                    for (; x <= x1; ++x)
                        p[x] = (p[x] & keep) | v[x & 3];
                }
            } else {
                uint16_t* p = reinterpret_cast<uint16_t*>(s.fb + size_t(y) * s.fbStride * 2);
                if (keep == 0 && !dithered) {
                    // 16-bit pixels are filled as depths are.
                    fillDepths(p + x0, x1 - x0 + 1, uint16_t(v[0]), wideFill);
                } else {
                    int x = x0;
                    for (; x <= x1 && (x & 3) != 0; ++x)
                        p[x] = uint16_t((p[x] & keep) | v[x & 3]);
                    const uint64_t cells = pattern(v, 0, 16);
                    x += int(maskedFill(reinterpret_cast<uint8_t*>(p + x), (x1 - x + 1) / 16,
                                        keep64, cells, cells, wideFill) /
                             2);
                    for (; x + 3 <= x1; x += 4) {
                        uint64_t w;
                        std::memcpy(&w, p + x, 8);
                        w = (w & keep64) | cells;
                        std::memcpy(p + x, &w, 8);
                    }
                    for (; x <= x1; ++x)
                        p[x] = uint16_t((p[x] & keep) | v[x & 3]);
                }
            }
        }
    }
    if (f.depth) {
        const bool wideFill = wideStores();
        for (int y = y0; y <= y1; ++y) {
            uint16_t* zp = s.zb + size_t(y) * s.zbStride;
            fillDepths(zp + x0, x1 - x0 + 1, uint16_t(f.z), wideFill);
        }
    }
}

namespace {
// The colour channels fragment c blended over the buffer's pixel dst give (alpha dst's): the
// blender reads a 16-bit buffer's colour channels with zero low bits.
host::Rgba blendOver(const RasterSetup& s, host::Rgba c, host::Rgba dst) {
    host::Rgba bd = dst;
    if (s.fbBpp == 2) {
        const bool four = s.fbFormat == host::PixelFormat::P4444;
        const uint8_t m5 = four ? 0xf0 : 0xf8;
        const uint8_t mg = four ? 0xf0 : s.fbFormat == host::PixelFormat::P5650 ? 0xfc : 0xf8;
        bd.r &= m5;
        bd.g &= mg;
        bd.b &= m5;
    }
    int sf[3], df[3];
    factor(s.blendSrc, true, c, bd, s.fixA, sf);
    factor(s.blendDst, false, c, bd, s.fixB, df);
    const int sc[3] = {c.r, c.g, c.b}, dc[3] = {bd.r, bd.g, bd.b};
    uint8_t res[3];
    for (int i = 0; i < 3; ++i) {
        const int a = sc[i] * sf[i], b = dc[i] * df[i];
        int v;
        switch (s.blendEq) {
            case 0:
                v = (a + b) / 255;
                break;
            case 1:
                v = (a - b) / 255;
                break;
            case 2:
                v = (b - a) / 255;
                break;
            case 3:
                v = std::min(sc[i], dc[i]);
                break;
            case 4:
                v = std::max(sc[i], dc[i]);
                break;
            default:
                v = std::abs(sc[i] - dc[i]);
                break;
        }
        res[i] = uint8_t(clamp255(v));
    }
    return {res[0], res[1], res[2], dst.a};
}

// A passing fragment of colour word `src` blended over pixel p by the setup's blend, for
// setups without colour or stencil tests, logic op, masks or dither (fastOwnBlend): as
// fragment() stores it, the alpha (stencil) bits kept.
void blendPixel(const RasterSetup& s, uint8_t* p, uint32_t src) {
    if (s.fbBpp == 4) {
        uint32_t d;
        std::memcpy(&d, p, 4);
        const uint32_t out = packRgba(blendOver(s, rgbaFromWord(src), rgbaFromWord(d)));
        std::memcpy(p, &out, 4);
        return;
    }
    uint16_t d;
    std::memcpy(&d, p, 2);
    host::Rgba dst = host::decodePixel(s.fbFormat, d);
    if (s.stencilBits == 0)
        dst.a = 0;
    const uint16_t out =
        uint16_t(host::encodePixel(s.fbFormat, blendOver(s, rgbaFromWord(src), dst)));
    std::memcpy(p, &out, 2);
}
}  // namespace

inline void Rasterizer::fastFragment(int x, int y, int z, host::Rgba c) {
    const RasterSetup& s = s_;
    if (!s.through && (z < s.minZ || z > s.maxZ))
        return;
    if (s.alphaTest && !compare(s.alphaFunc, c.a & s.alphaMask, s.alphaRef & s.alphaMask))
        return;
    if (s.depthTest) {
        uint16_t* zp = s.zb + size_t(y) * s.zbStride + x;
        if (!compare(s.depthFunc, z, *zp))
            return;
        if (s.depthWrite)
            *zp = uint16_t(z);
    }
    ++pixels;
    // Without the stencil test the alpha (stencil) byte keeps its value.
    uint8_t* p = s.fb + (size_t(y) * s.fbStride + x) * 4;
    if (s.fastAlphaBlend) {
        int a = c.a, ia = 255 - a;
        p[0] = uint8_t(std::min(255, (c.r * a + p[0] * ia) / 255));
        p[1] = uint8_t(std::min(255, (c.g * a + p[1] * ia) / 255));
        p[2] = uint8_t(std::min(255, (c.b * a + p[2] * ia) / 255));
    } else {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
}

void Rasterizer::fragment(int x, int y, int z, host::Rgba c) {
    const RasterSetup& s = s_;
    if (s.fast) {
        fastFragment(x, y, z, c);
        return;
    }
    uint8_t* p = s.fb + (size_t(y) * s.fbStride + x) * s.fbBpp;
    uint32_t raw = s.fbBpp == 4 ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                      (uint32_t(p[3]) << 24)
                                : uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    auto store = [&](host::Rgba out) {
        uint32_t w = s.fbFormat == host::PixelFormat::P8888 ? packRgba(out)
                                                            : host::encodePixel(s.fbFormat, out);
        p[0] = uint8_t(w);
        p[1] = uint8_t(w >> 8);
        if (s.fbBpp == 4) {
            p[2] = uint8_t(w >> 16);
            p[3] = uint8_t(w >> 24);
        }
    };
    host::Rgba dst = s.fbFormat == host::PixelFormat::P8888 ? rgbaFromWord(raw)
                                                            : host::decodePixel(s.fbFormat, raw);
    // A 5650 buffer has no alpha: it reads as 0.
    if (s.stencilBits == 0)
        dst.a = 0;
    ++pixels;
    const uint32_t keep = (s.rgbMask & 0xffffff) | (uint32_t(s.alphaMaskBits) << 24);
    auto dither = [&](host::Rgba& out) {
        if (!s.dither)
            return;
        int d = s.ditherMatrix[y & 3][x & 3];
        out.r = uint8_t(clamp255(out.r + d));
        out.g = uint8_t(clamp255(out.g + d));
        out.b = uint8_t(clamp255(out.b + d));
    };

    if (s.clear) {
        host::Rgba out = dst;
        if (s.clearColour) {
            out.r = c.r;
            out.g = c.g;
            out.b = c.b;
            dither(out);
        }
        // A 4444 buffer stores the low four bits of the stencil value.
        if (s.clearStencil)
            out.a = s.stencilBits == 4 ? uint8_t((c.a & 0xf) * 17) : c.a;
        if (s.clearColour || s.clearStencil) {
            uint32_t old = packRgba(dst);
            store(rgbaFromWord((packRgba(out) & ~keep) | (old & keep)));
        }
        if (s.clearDepth)
            s.zb[size_t(y) * s.zbStride + x] = uint16_t(z);
        return;
    }
    if (!s.through && (z < s.minZ || z > s.maxZ))
        return;
    if (s.colourTest && s.colourFunc != 1) {
        uint32_t col = packRgba(c) & 0xffffff;
        bool eq = (col & s.colourMask) == (s.colourRef & s.colourMask);
        if (s.colourFunc == 0 || (s.colourFunc == 2 && !eq) || (s.colourFunc == 3 && eq))
            return;
    }
    if (s.alphaTest && !compare(s.alphaFunc, c.a & s.alphaMask, s.alphaRef & s.alphaMask))
        return;
    int stencil = dst.a;
    auto writeStencilOnly = [&](int op) {
        int ns = stencilOp(op, stencil, s.stencilRef, s.stencilBits);
        host::Rgba out = dst;
        out.a = uint8_t((ns & ~s.alphaMaskBits) | (dst.a & s.alphaMaskBits));
        if (out.a != dst.a)
            store(out);
    };
    if (s.stencilTest &&
        !compare(s.stencilFunc, s.stencilRef & s.stencilMask, stencil & s.stencilMask)) {
        writeStencilOnly(s.sFail);
        return;
    }
    uint16_t* zp = nullptr;
    if (s.depthTest) {
        zp = s.zb + size_t(y) * s.zbStride + x;
        if (!compare(s.depthFunc, z, *zp)) {
            if (s.stencilTest)
                writeStencilOnly(s.zFail);
            return;
        }
        if (s.depthWrite)
            *zp = uint16_t(z);
    }
    // Without the stencil test the alpha (stencil) bits keep their value.
    int newStencil =
        s.stencilTest ? stencilOp(s.zPass, stencil, s.stencilRef, s.stencilBits) : dst.a;

    host::Rgba out = s.blend ? blendOver(s, c, dst) : c;
    dither(out);
    out.a = uint8_t(newStencil);
    uint32_t src = packRgba(out);
    uint32_t old = packRgba(dst);
    if (s.logicOpOn)
        src = logic(s.logicOp, src, old);
    uint32_t merged = (src & ~keep) | (old & keep);
    store(rgbaFromWord(merged));
}

host::Rgba Rasterizer::shade(float r, float g, float b, float a, float u, float v, float lod,
                             float sr, float sg, float sb, float fog) const {
    const RasterSetup& s = s_;
    host::Rgba c{toByte(r), toByte(g), toByte(b), toByte(a)};
    if (s.textured) {
        // Coordinates that are not numbers (degenerate input) sample the origin.
        if (!(std::fabs(u) < 1e7f))
            u = 0;
        if (!(std::fabs(v) < 1e7f))
            v = 0;
        if (!(std::fabs(lod) < 64.0f))
            lod = 0;
        host::Rgba t = s.prepared.sample(u, v, lod);
        c = host::applyTextureFunction(s.texFunc, c, t, s.envColour, s.texAlpha, s.texDouble);
    }
    if (s.secondary) {
        c.r = uint8_t(std::min(255, c.r + toByte(sr)));
        c.g = uint8_t(std::min(255, c.g + toByte(sg)));
        c.b = uint8_t(std::min(255, c.b + toByte(sb)));
    }
    if (s.fog) {
        // The mix rounds down.
        float f = fog < 0.0f ? 0.0f : (fog > 1.0f ? 1.0f : fog);
        auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(a * f + b * (1.0f - f)); };
        c.r = mix(c.r, s.fogColour.r);
        c.g = mix(c.g, s.fogColour.g);
        c.b = mix(c.b, s.fogColour.b);
    }
    return c;
}

namespace {
// Position in 1/16 pixel.
[[maybe_unused]] inline int64_t fx(float v) {
    return int64_t(std::floor(v * 16.0f + 0.5f));
}
// The level of detail of the slope mode: the slope register gives twice the texels per pixel
// at w = 1 (slope 2 at w = 1 is level 0 before the bias).
inline float slopeLevel(float w, float slope) {
    float t = std::fabs(slope * w);
    return t > 0.0f && t < 1e30f ? std::log2(t) - 1.0f : 0.0f;
}
}  // namespace

namespace {
// Row kernels of the fast paths, on packed RGBA words (red in the low byte). Each gives
// exactly the per-pixel formulas: the modulate of two bytes div255(a * b), and the blend
// min(255, (s * a + d * (255 - a)) / 255) of the colour bytes, the destination's alpha
// (stencil) byte kept.
inline uint32_t modulateWord(uint32_t t, host::Rgba f, bool texAlpha) {
    using host::texfn::mul8;
    return uint32_t(mul8(f.r, t & 0xff)) | (uint32_t(mul8(f.g, (t >> 8) & 0xff)) << 8) |
           (uint32_t(mul8(f.b, (t >> 16) & 0xff)) << 16) |
           (uint32_t(texAlpha ? mul8(f.a, t >> 24) : f.a) << 24);
}
inline uint32_t blendWord(uint32_t c, uint32_t d) {
    const uint32_t a = c >> 24, ia = 255 - a;
    auto mix = [&](int shift) {
        return std::min<uint32_t>(255,
                                  (((c >> shift) & 0xff) * a + ((d >> shift) & 0xff) * ia) / 255)
               << shift;
    };
    return mix(0) | mix(8) | mix(16) | (d & 0xff000000u);
}

// Colour channels of a 16-bit frame buffer: the widths of red, green and blue and where green
// and blue start; the alpha (stencil) bits above them.
template <host::PixelFormat F>
struct Format16 {
    static constexpr int kR = F == host::PixelFormat::P4444 ? 4 : 5;
    static constexpr int kG = F == host::PixelFormat::P5650   ? 6
                              : F == host::PixelFormat::P4444 ? 4
                                                              : 5;
    static constexpr int kB = kR;
    static constexpr int kGShift = kR, kBShift = kR + kG;
    static constexpr uint32_t kAlphaBits = F == host::PixelFormat::P5650   ? 0
                                           : F == host::PixelFormat::P5551 ? 0x8000u
                                                                           : 0xf000u;
};

// A 16-bit pixel `d` after colour c is blended over it by c's alpha, or written over it, as
// fragment() stores it: the blend reads the buffer's channels with zero low bits, the colour
// is truncated to the channels' bits and the alpha (stencil) bits keep their value.
// With `dither`, the dither matrix's value for the pixel is added to each blended channel
// (clamped) before the cut, as fragment() dithers.
template <host::PixelFormat F, bool AlphaBlend>
inline uint16_t pixel16(uint16_t d, uint32_t c, int dither = 0) {
    using L = Format16<F>;
    uint32_t r = c & 0xff, g = (c >> 8) & 0xff, b = (c >> 16) & 0xff;
    if constexpr (AlphaBlend) {
        const uint32_t a = c >> 24, ia = 255 - a;
        const uint32_t dr = (uint32_t(d) & ((1u << L::kR) - 1)) << (8 - L::kR);
        const uint32_t dg = ((uint32_t(d) >> L::kGShift) & ((1u << L::kG) - 1)) << (8 - L::kG);
        const uint32_t db = ((uint32_t(d) >> L::kBShift) & ((1u << L::kB) - 1)) << (8 - L::kB);
        r = std::min<uint32_t>(255, (r * a + dr * ia) / 255);
        g = std::min<uint32_t>(255, (g * a + dg * ia) / 255);
        b = std::min<uint32_t>(255, (b * a + db * ia) / 255);
    }
    if (dither != 0) {
        auto add = [&](uint32_t v) { return uint32_t(std::clamp(int(v) + dither, 0, 255)); };
        r = add(r);
        g = add(g);
        b = add(b);
    }
    return uint16_t((r >> (8 - L::kR)) | ((g >> (8 - L::kG)) << L::kGShift) |
                    ((b >> (8 - L::kB)) << L::kBShift) | (uint32_t(d) & L::kAlphaBits));
}

#if defined(__SSE2__)
// modulateWord() of four texel words.
struct Modulate4 {
    __m128i fw, half, alpha;
    Modulate4(host::Rgba f, bool texAlpha)
        : fw(_mm_set_epi16(texAlpha ? f.a : 0, f.b, f.g, f.r, texAlpha ? f.a : 0, f.b, f.g, f.r)),
          half(_mm_set1_epi16(128)),
          alpha(_mm_set1_epi32(texAlpha ? 0 : int(uint32_t(f.a) << 24))) {}
    __m128i operator()(__m128i t) const {
        const __m128i zero = _mm_setzero_si128();
        auto mul = [&](__m128i v) {
            __m128i x = _mm_add_epi16(_mm_mullo_epi16(v, fw), half);
            return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        };
        return _mm_or_si128(
            _mm_packus_epi16(mul(_mm_unpacklo_epi8(t, zero)), mul(_mm_unpackhi_epi8(t, zero))),
            alpha);
    }
};
#endif

#if defined(__SSE2__)
// compare() of four lane pairs (a, b): each function (never, always, ==, !=, <, <=, >, >=) as
// the lanes of (a == b), (a < b) and (a > b) it takes, inverted for always and !=.
struct Compare4 {
    __m128i eqOn, ltOn, gtOn, invert;
    explicit Compare4(int func) {
        static constexpr uint8_t kLanes[8] = {0, 0, 1, 1, 2, 3, 4, 5};
        static constexpr bool kInvert[8] = {false, true, false, true, false, false, false, false};
        const int lanes = kLanes[func & 7];
        eqOn = _mm_set1_epi32(lanes & 1 ? -1 : 0);
        ltOn = _mm_set1_epi32(lanes & 2 ? -1 : 0);
        gtOn = _mm_set1_epi32(lanes & 4 ? -1 : 0);
        invert = _mm_set1_epi32(kInvert[func & 7] ? -1 : 0);
    }
    // All ones in the lanes where the function holds.
    __m128i pass(__m128i a, __m128i b) const {
        return _mm_xor_si128(_mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(a, b), eqOn),
                                                       _mm_and_si128(_mm_cmplt_epi32(a, b), ltOn)),
                                          _mm_and_si128(_mm_cmpgt_epi32(a, b), gtOn)),
                             invert);
    }
};

// The alpha test `func` of alpha & mask against `ref` (already masked) on four colour words.
struct AlphaTest4 {
    Compare4 compare;
    __m128i mask, ref;
    AlphaTest4(int func, int m, int r)
        : compare(func), mask(_mm_set1_epi32(m)), ref(_mm_set1_epi32(r)) {}
    // All ones in the lanes of the colours that pass.
    __m128i pass(__m128i c) const {
        return compare.pass(_mm_and_si128(_mm_srli_epi32(c, 24), mask), ref);
    }
};
#endif

#if defined(__SSE2__)
// Four colour words written over four pixels of a 16-bit buffer, as writeRow16() writes them
// without blending, in the lanes of `m`: each channel's top bits shifted into place in 32-bit
// lanes, packed to 16 bits (biased by 0x8000 for the signed pack). Returns the pixels written.
template <host::PixelFormat F>
struct Store16 {
    using L = Format16<F>;
    const __m128i rMask = _mm_set1_epi32((1 << L::kR) - 1);
    const __m128i gMask = _mm_set1_epi32(((1 << L::kG) - 1) << L::kGShift);
    const __m128i bMask = _mm_set1_epi32(((1 << L::kB) - 1) << L::kBShift);
    const __m128i alphaBits = _mm_set1_epi32(int(L::kAlphaBits));
    const __m128i bias = _mm_set1_epi32(0x8000), bias16 = _mm_set1_epi16(int16_t(0x8000));
    [[gnu::always_inline]] int operator()(uint8_t* fb, __m128i w, __m128i m) const {
        int64_t dBits;
        std::memcpy(&dBits, fb, 8);
        const __m128i d = _mm_unpacklo_epi16(_mm_cvtsi64_si128(dBits), _mm_setzero_si128());
        const __m128i out = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(w, 8 - L::kR), rMask),
                         _mm_and_si128(_mm_srli_epi32(w, 16 - L::kG - L::kGShift), gMask)),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(w, 24 - L::kB - L::kBShift), bMask),
                         _mm_and_si128(d, alphaBits)));
        const __m128i chosen = _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d));
        const __m128i packed = _mm_add_epi16(
            _mm_packs_epi32(_mm_sub_epi32(chosen, bias), _mm_setzero_si128()), bias16);
        const int64_t bits = _mm_cvtsi128_si64(packed);
        std::memcpy(fb, &bits, 8);
        static constexpr uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        return kBits[_mm_movemask_ps(_mm_castsi128_ps(m))];
    }
};
#endif

#if defined(__SSE2__)
// modulateWord() of four texel words t by four fragment colour words f.
[[gnu::always_inline]] inline __m128i modulateLanes(__m128i t, __m128i f, bool texAlpha) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto mul = [&](__m128i a, __m128i b) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i r = _mm_packus_epi16(mul(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(f, zero)),
                                       mul(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(f, zero)));
    if (texAlpha)
        return r;
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    return _mm_or_si128(_mm_andnot_si128(alpha, r), _mm_and_si128(alpha, f));
}

// The colour bytes of blendWord() for four colour words c over four d (the alpha bytes are
// left to the caller).
[[gnu::always_inline]] inline __m128i blendLanes(__m128i c, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i by255 = _mm_set1_epi16(int16_t(0x8081));
    auto mix = [&](__m128i sc, __m128i dc) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sc, 0xff), 0xff);
        const __m128i x =
            _mm_add_epi16(_mm_mullo_epi16(sc, a), _mm_mullo_epi16(dc, _mm_sub_epi16(full, a)));
        return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7);
    };
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero)),
                            mix(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero)));
}

// Four colour words stored over four pixels of a 16-bit buffer in the lanes of m, blended by
// their alpha or written, as pixel16() gives them.
template <host::PixelFormat F, bool AlphaBlend>
[[gnu::always_inline]] inline __m128i blend4x16(const uint8_t* fb, __m128i c) {
    if constexpr (AlphaBlend) {
        using L = Format16<F>;
        int64_t bits;
        std::memcpy(&bits, fb, 8);
        const __m128i d = _mm_unpacklo_epi16(_mm_cvtsi64_si128(bits), _mm_setzero_si128());
        // The buffer's channels with zero low bits, as colour words.
        auto channel = [&](int shift, int width, int to) {
            const __m128i v = _mm_and_si128(_mm_srl_epi32(d, _mm_cvtsi32_si128(shift)),
                                            _mm_set1_epi32((1 << width) - 1));
            return _mm_sll_epi32(v, _mm_cvtsi32_si128(to + 8 - width));
        };
        c = blendLanes(
            c, _mm_or_si128(_mm_or_si128(channel(0, L::kR, 0), channel(L::kGShift, L::kG, 8)),
                            channel(L::kBShift, L::kB, 16)));
    }
    return c;
}

template <host::PixelFormat F, bool AlphaBlend>
[[gnu::always_inline]] inline void write4x16(uint8_t* fb, __m128i c, __m128i m) {
    Store16<F>()(fb, blend4x16<F, AlphaBlend>(fb, c), m);
}

// The same, each blended colour byte dithered first as pixel16() dithers it: the matrix's
// positive values added and its negative ones taken away, saturating, in `add` and `sub`.
template <host::PixelFormat F, bool AlphaBlend>
[[gnu::always_inline]] inline void write4x16Dithered(uint8_t* fb, __m128i c, __m128i m, __m128i add,
                                                     __m128i sub) {
    const __m128i blended = blend4x16<F, AlphaBlend>(fb, c);
    Store16<F>()(fb, _mm_subs_epu8(_mm_adds_epu8(blended, add), sub), m);
}

// The same for four pixels of a 32-bit buffer, whose alpha (stencil) bytes are kept.
template <bool AlphaBlend>
[[gnu::always_inline]] inline void write4x32(uint8_t* fb, __m128i c, __m128i m) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fb));
    const __m128i keep = _mm_set1_epi32(int(0xff000000u));
    const __m128i r = AlphaBlend ? blendLanes(c, d) : c;
    const __m128i out = _mm_or_si128(_mm_andnot_si128(keep, r), _mm_and_si128(keep, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fb),
                     _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d)));
}
#endif

// c[i] = the modulate of texel c[i] by the fragment colour f.
void modulateRow(uint32_t* c, int n, host::Rgba f, bool texAlpha) {
    int i = 0;
#if defined(__SSE2__)
    const Modulate4 mul(f, texAlpha);
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), mul(t));
    }
#endif
    for (; i < n; ++i)
        c[i] = modulateWord(c[i], f, texAlpha);
}

// fb[i] = c[i] blended over fb[i] by c[i]'s alpha, or written over it.
template <bool AlphaBlend>
void writeRow(uint8_t* fb, const uint32_t* c, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i all = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4)
        write4x32<AlphaBlend>(fb + size_t(i) * 4,
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)), all);
#endif
    for (; i < n; ++i) {
        uint32_t d;
        std::memcpy(&d, fb + size_t(i) * 4, 4);
        const uint32_t out =
            AlphaBlend ? blendWord(c[i], d) : (c[i] & 0xffffffu) | (d & 0xff000000u);
        std::memcpy(fb + size_t(i) * 4, &out, 4);
    }
}
#if defined(GE_HAVE_AVX2_ROWS)
const bool g_avx512 = host::cpu::avx512f() && host::cpu::avx512bw();
#define GE_AVX512 __attribute__((target("avx512f,avx512bw")))
// The same with 256-bit lane masks.
const bool g_avx512vl = g_avx512 && host::cpu::avx512vl();
#define GE_AVX512VL __attribute__((target("avx512f,avx512bw,avx512vl")))
#endif

// Whether the sprite rows may take sixteen 32-bit lanes (AVX-512) on this thread.
inline bool sixteenLanes() {
#if defined(GE_HAVE_AVX2_ROWS)
    return lanesOn(g_avx512vl, 16);
#else
    return false;
#endif
}

#if defined(GE_HAVE_AVX2_ROWS)
// linearSprite four pixels at a time where the processor has AVX2, for rows whose every second
// column is the one after its first (a sprite at 1:1, as glyphs are drawn): the same sums in
// 16-bit lanes, the first two pixels in the low half, the next two in the high one.
template <bool AlphaBlend, bool Modulate>
__attribute__((target("avx2"))) void linearSpriteAvx2(uint8_t* fb, size_t fbStride, int rowCount,
                                                      const host::AxisTexel* rows,
                                                      const host::PreparedTexture::Level& level,
                                                      const host::AxisTexel* columns, int n,
                                                      host::Rgba f, bool texAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sixteen = _mm256_set1_epi16(16);
    const __m256i alphaLanes = _mm256_set1_epi64x(int64_t(0xffff000000000000u));
    const int16_t fa = texAlpha ? int16_t(f.a) : int16_t(0);
    const __m256i fw =
        _mm256_set1_epi64x(int64_t((uint64_t(uint16_t(fa)) << 48) | (uint64_t(f.b) << 32) |
                                   (uint64_t(f.g) << 16) | uint64_t(f.r)));
    const __m256i flatAlpha = _mm256_and_si256(alphaLanes, _mm256_set1_epi16(int16_t(f.a)));
    const __m256i half = _mm256_set1_epi16(128), full = _mm256_set1_epi16(255);
    const __m256i by255 = _mm256_set1_epi16(int16_t(0x8081));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Per group of four pixels: the weights along u and the first columns (lanes past the row
    // repeat its last pixel's).
    constexpr int kMaxGroups = 256;  // sprites of the fast path are at most 1024 pixels wide
    __m256i weight[kMaxGroups];
    uint32_t first[kMaxGroups][4];
    const int groups = (n + 3) / 4;
    for (int g = 0; g < groups; ++g) {
        int16_t a[4];
        for (int k = 0; k < 4; ++k) {
            const host::AxisTexel& u = columns[std::min(4 * g + k, n - 1)];
            a[k] = int16_t(u.frac >> 4);
            first[g][k] = u.i0;
        }
        weight[g] = _mm256_setr_epi16(a[0], a[0], a[0], a[0], a[1], a[1], a[1], a[1], a[2], a[2],
                                      a[2], a[2], a[3], a[3], a[3], a[3]);
    }
    // Texels c and c + 1 of a row for the four pixels: the first columns' and the second's.
    auto pairs = [&](const host::Rgba* r, const uint32_t* c, __m256i& left, __m256i& right)
        __attribute__((target("avx2"), always_inline)) {
        int64_t q[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&q[k], r + c[k], 8);
        const __m256i x = _mm256_shuffle_epi32(_mm256_setr_epi64x(q[0], q[1], q[2], q[3]), 0xd8);
        left = _mm256_unpacklo_epi8(x, zero);
        right = _mm256_unpackhi_epi8(x, zero);
    };
    // Groups whose pixels read texels c, c + 1, ... of a row (text at 1:1 away from the
    // texture's edges): their pairs are the texels from c and those from c + 1. The loads take
    // texels c .. c + 4, so a group of fewer than four pixels (whose other lanes are not
    // stored) needs them inside the row.
    bool consecutive[kMaxGroups];
    for (int g = 0; g < groups; ++g) {
        const int m = std::min(4, n - 4 * g);
        bool run = m == 4 || first[g][0] + 5 <= level.width;
        for (int k = 1; k < m; ++k)
            run = run && first[g][k] == first[g][0] + uint32_t(k);
        consecutive[g] = run;
    }
    auto runPairs = [&](const host::Rgba* r, uint32_t c, __m256i& left, __m256i& right)
        __attribute__((target("avx2"), always_inline)) {
        left = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + c)));
        right = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + c + 1)));
    };
    for (int rowIndex = 0; rowIndex < rowCount; ++rowIndex, fb += fbStride) {
        const host::AxisTexel& row = rows[rowIndex];
        const host::Rgba* r0 = level.texels + row.i0 * level.width;
        const host::Rgba* r1 = level.texels + row.i1 * level.width;
        const int b = int(row.frac >> 4);
        const __m256i wb = _mm256_set1_epi16(int16_t(b)),
                      wbInv = _mm256_set1_epi16(int16_t(16 - b));
        for (int g = 0; g < groups; ++g) {
            __m256i a0, b0, a1, b1;  // rows 0 and 1: first and second columns
            if (consecutive[g]) {
                runPairs(r0, first[g][0], a0, b0);
                runPairs(r1, first[g][0], a1, b1);
            } else {
                pairs(r0, first[g], a0, b0);
                pairs(r1, first[g], a1, b1);
            }
            const __m256i left =
                _mm256_add_epi16(_mm256_mullo_epi16(a0, wbInv), _mm256_mullo_epi16(a1, wb));
            const __m256i right =
                _mm256_add_epi16(_mm256_mullo_epi16(b0, wbInv), _mm256_mullo_epi16(b1, wb));
            const __m256i wa = weight[g];
            __m256i c = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(sixteen, wa)),
                                 _mm256_mullo_epi16(right, wa)),
                8);
            if constexpr (Modulate) {
                const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(c, fw), half);
                c = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
                if (!texAlpha)
                    c = _mm256_or_si256(c, flatAlpha);
            } else if (!texAlpha) {
                c = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, c), flatAlpha);
            }
            int* out = reinterpret_cast<int*>(fb + size_t(g) * 16);
            // Masked loads and stores for the last pixels alone: they cost more than plain ones.
            const bool whole = n - 4 * g >= 4;
            const __m128i mask = whole ? _mm_set1_epi32(-1)
                                       : _mm256_castsi256_si128(_mm256_cmpgt_epi32(
                                             _mm256_set1_epi32(n - 4 * g), lane));
            const __m256i d =
                _mm256_cvtepu8_epi16(whole ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out))
                                           : _mm_maskload_epi32(out, mask));
            __m256i r = c;
            if constexpr (AlphaBlend) {
                const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xff), 0xff);
                const __m256i x = _mm256_add_epi16(
                    _mm256_mullo_epi16(c, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)));
                r = _mm256_srli_epi16(_mm256_mulhi_epu16(x, by255), 7);
            }
            // The destination's alpha (stencil) byte kept.
            r = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, r),
                                _mm256_and_si256(alphaLanes, d));
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, zero), 0x08);
            if (whole)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
            else
                _mm_maskstore_epi32(out, mask, _mm256_castsi256_si128(packed));
        }
    }
}

// linearSpriteAvx2 eight pixels at a time where the processor has AVX-512 (byte, word and
// 256-bit lanes): the same sums lane for lane. A group of eight pixels reads its texels from a
// window of sixteen of each row (the pixels' columns at most fifteen apart, as for text at 1:1
// or shrunk up to about half); a row's last pixels, and the window past the texels read, under
// lane masks. Returns false, drawing nothing, where a group's columns are further apart.
template <bool AlphaBlend, bool Modulate>
GE_AVX512VL bool linearSpriteAvx512(uint8_t* fb, size_t fbStride, int rowCount,
                                    const host::AxisTexel* rows,
                                    const host::PreparedTexture::Level& level,
                                    const host::AxisTexel* columns, int n, host::Rgba f,
                                    bool texAlpha) {
    // Per group of eight pixels: its window's first column, the pixels' columns in it, the
    // weights along u (lanes past the row take 0) and the masks of its window and its pixels.
    struct Group {
        __m512i weight;
        __m256i index;
        uint32_t base;
        __mmask8 low, high, pixels;
    };
    constexpr int kMaxGroups = 128;  // sprites of the fast path are at most 1024 pixels wide
    Group group[kMaxGroups];
    const int groups = (n + 7) / 8;
    for (int g = 0; g < groups; ++g) {
        const int m = std::min(8, n - 8 * g);
        const host::AxisTexel* u = columns + 8 * g;
        uint32_t lo = u[0].i0, hi = u[0].i0;
        for (int k = 1; k < m; ++k) {
            lo = std::min(lo, u[k].i0);
            hi = std::max(hi, u[k].i0);
        }
        if (hi - lo > 14)
            return false;
        alignas(64) int16_t a[32] = {};
        alignas(32) int32_t index[8] = {};
        for (int k = 0; k < m; ++k) {
            a[4 * k] = a[4 * k + 1] = a[4 * k + 2] = a[4 * k + 3] = int16_t(u[k].frac >> 4);
            index[k] = int32_t(u[k].i0 - lo);
        }
        const uint32_t window = (1u << (hi - lo + 2)) - 1;  // texels lo .. hi + 1
        group[g] = Group{_mm512_load_si512(a),
                         _mm256_load_si256(reinterpret_cast<__m256i*>(index)),
                         lo,
                         __mmask8(window),
                         __mmask8(window >> 8),
                         __mmask8((1u << m) - 1)};
    }
    const __m512i sixteen = _mm512_set1_epi16(16);
    constexpr __mmask32 kAlphaLanes = 0x88888888u;  // each pixel's fourth word
    const int16_t fa = texAlpha ? int16_t(f.a) : int16_t(0);
    const __m512i fw =
        _mm512_set1_epi64(int64_t((uint64_t(uint16_t(fa)) << 48) | (uint64_t(f.b) << 32) |
                                  (uint64_t(f.g) << 16) | uint64_t(f.r)));
    const __m512i flatAlpha = _mm512_set1_epi16(int16_t(f.a));
    const __m512i half = _mm512_set1_epi16(128), full = _mm512_set1_epi16(255);
    const __m512i by255 = _mm512_set1_epi16(int16_t(0x8081));
    const __m256i one = _mm256_set1_epi32(1);
    // The texels of a group's pixels in row r and those after them, in 16-bit lanes.
    auto texels = [&](const host::Rgba* r, const Group& q, __m512i& left, __m512i& right)
        GE_AVX512VL __attribute__((always_inline)) {
        const __m256i w0 = _mm256_maskz_loadu_epi32(q.low, r + q.base);
        const __m256i w1 = _mm256_maskz_loadu_epi32(q.high, r + q.base + 8);
        left = _mm512_cvtepu8_epi16(_mm256_permutex2var_epi32(w0, q.index, w1));
        right =
            _mm512_cvtepu8_epi16(_mm256_permutex2var_epi32(w0, _mm256_add_epi32(q.index, one), w1));
    };
    // The texel colours c of group q's pixels modulated and blended into out.
    auto finish = [&](__m512i c, const Group& q, uint8_t* out) GE_AVX512VL
        __attribute__((always_inline)) {
        if constexpr (Modulate) {
            const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(c, fw), half);
            c = _mm512_srli_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), 8);
        }
        if (!texAlpha)
            c = _mm512_mask_blend_epi16(kAlphaLanes, c, flatAlpha);
        const __m512i d = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi32(q.pixels, out));
        __m512i r = c;
        if constexpr (AlphaBlend) {
            const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(c, 0xff), 0xff);
            const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(c, a),
                                               _mm512_mullo_epi16(d, _mm512_sub_epi16(full, a)));
            r = _mm512_srli_epi16(_mm512_mulhi_epu16(x, by255), 7);
        }
        // The destination's alpha (stencil) byte kept; every lane holds a byte's value.
        r = _mm512_mask_blend_epi16(kAlphaLanes, r, d);
        _mm256_mask_storeu_epi32(out, q.pixels, _mm512_maskz_cvtepi16_epi8(~__mmask32(0), r));
    };
    // Group q of a row: texel rows r0 and r1 mixed by wb and wbInv, into out.
    auto draw = [&](const host::Rgba* r0, const host::Rgba* r1, __m512i wb, __m512i wbInv,
                    const Group& q, uint8_t* out) GE_AVX512VL __attribute__((always_inline)) {
        __m512i a0, b0, a1, b1;  // rows 0 and 1: first and second columns
        texels(r0, q, a0, b0);
        texels(r1, q, a1, b1);
        const __m512i left =
            _mm512_add_epi16(_mm512_mullo_epi16(a0, wbInv), _mm512_mullo_epi16(a1, wb));
        const __m512i right =
            _mm512_add_epi16(_mm512_mullo_epi16(b0, wbInv), _mm512_mullo_epi16(b1, wb));
        finish(_mm512_srli_epi16(
                   _mm512_add_epi16(_mm512_mullo_epi16(left, _mm512_sub_epi16(sixteen, q.weight)),
                                    _mm512_mullo_epi16(right, q.weight)),
                   8),
               q, out);
    };
    auto rowWeights = [&](int rowIndex, const host::Rgba*& r0, const host::Rgba*& r1, __m512i& wb,
                          __m512i& wbInv) GE_AVX512VL __attribute__((always_inline)) {
        const host::AxisTexel& row = rows[rowIndex];
        r0 = level.texels + row.i0 * level.width;
        r1 = level.texels + row.i1 * level.width;
        const int b = int(row.frac >> 4);
        wb = _mm512_set1_epi16(int16_t(b));
        wbInv = _mm512_set1_epi16(int16_t(16 - b));
    };
    const host::Rgba *r0, *r1;
    __m512i wb, wbInv;
    if (groups == 1) {
        // Most glyphs: the group's constants stay in registers down the rows, and each texel
        // row is mixed along u once, (16 - a) * left + a * right, for the rows that read it.
        // The sums along v then along u are the same whole numbers as along u then along v.
        const Group q = group[0];
        const __m512i weightInv = _mm512_sub_epi16(sixteen, q.weight);
        auto across = [&](uint32_t i) GE_AVX512VL __attribute__((always_inline)) {
            __m512i left, right;
            texels(level.texels + i * level.width, q, left, right);
            return _mm512_add_epi16(_mm512_mullo_epi16(left, weightInv),
                                    _mm512_mullo_epi16(right, q.weight));
        };
        uint32_t i0 = rows[0].i0, i1 = rows[0].i1;
        __m512i h0 = across(i0), h1 = i1 == i0 ? h0 : across(i1);
        for (int rowIndex = 0; rowIndex < rowCount; ++rowIndex, fb += fbStride) {
            const host::AxisTexel& row = rows[rowIndex];
            if (row.i0 != i0 || row.i1 != i1) {
                const __m512i n0 = row.i0 == i1 ? h1 : row.i0 == i0 ? h0 : across(row.i0);
                h1 = row.i1 == i1 ? h1 : row.i1 == row.i0 ? n0 : across(row.i1);
                h0 = n0;
                i0 = row.i0;
                i1 = row.i1;
            }
            const int b = int(row.frac >> 4);
            const __m512i v =
                _mm512_add_epi16(_mm512_mullo_epi16(h0, _mm512_set1_epi16(int16_t(16 - b))),
                                 _mm512_mullo_epi16(h1, _mm512_set1_epi16(int16_t(b))));
            finish(_mm512_srli_epi16(v, 8), q, fb);
        }
        return true;
    }
    for (int rowIndex = 0; rowIndex < rowCount; ++rowIndex, fb += fbStride) {
        rowWeights(rowIndex, r0, r1, wb, wbInv);
        for (int g = 0; g < groups; ++g)
            draw(r0, r1, wb, wbInv, group[g], fb + size_t(g) * 32);
    }
    return true;
}
#endif

// The rows of a linear-filtered sprite without tests, n pixels wide from fb (its first pixel):
// row r mixes the texel rows of rows[r], each pixel the bilinear texel of columns[i], with the
// fragment's alpha unless `texAlpha`, modulated by `f` (Modulate), then blended over fb or
// written, as Level::at(), modulateRow() and writeRow() give it.
// The texel weights are whole sixteenths, 16 * a along u and 16 * b along v, so the mix
// ((256 - fv) * ((256 - fu) * A + fu * B) + fv * ((256 - fu) * C + fu * D)) >> 16 is
// ((16 - a) * ((16 - b) * A + b * C) + a * ((16 - b) * B + b * D)) >> 8, whose every step
// fits 16 bits.
template <bool AlphaBlend, bool Modulate>
void linearSprite(uint8_t* fb, size_t fbStride, int rowCount, const host::AxisTexel* rows,
                  const host::PreparedTexture::Level& level, const host::AxisTexel* columns, int n,
                  host::Rgba f, bool texAlpha, [[maybe_unused]] bool avx2,
                  [[maybe_unused]] bool avx512) {
    static_assert(host::texel::kLinearWeightMask == 0xF0);
#if defined(GE_HAVE_AVX2_ROWS)
    if (avx2 && std::all_of(columns, columns + n,
                            [](const host::AxisTexel& u) { return u.i1 == u.i0 + 1; })) {
        if (avx512 && linearSpriteAvx512<AlphaBlend, Modulate>(fb, fbStride, rowCount, rows, level,
                                                               columns, n, f, texAlpha))
            return;
        linearSpriteAvx2<AlphaBlend, Modulate>(fb, fbStride, rowCount, rows, level, columns, n, f,
                                               texAlpha);
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i sixteen = _mm_set1_epi16(16);
    // 16-bit lanes: the alpha lanes, and the fragment colour's (alpha only with texAlpha).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const int16_t fa = texAlpha ? int16_t(f.a) : int16_t(0);
    const __m128i fw = _mm_set_epi16(fa, f.b, f.g, f.r, fa, f.b, f.g, f.r);
    const __m128i flatAlpha = _mm_and_si128(alphaLanes, _mm_set1_epi16(int16_t(f.a)));
    const __m128i half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const __m128i by255 = _mm_set1_epi16(int16_t(0x8081));
    // The weights along u of each pair of pixels, and whether every pixel's second column is
    // the one after its first (both texels of a row then come in one 8-byte load).
    constexpr int kMaxPairs = 512;  // sprites of the fast path are at most 1024 pixels wide
    __m128i weight[kMaxPairs];
    bool adjacent = true;
    for (int i = 0; i < n; i += 2) {
        const host::AxisTexel& u0 = columns[i];
        const host::AxisTexel& u1 = i + 1 < n ? columns[i + 1] : u0;
        const int16_t a0 = int16_t(u0.frac >> 4), a1 = int16_t(u1.frac >> 4);
        weight[i / 2] = _mm_set_epi16(a1, a1, a1, a1, a0, a0, a0, a0);
        adjacent = adjacent && u0.i1 == u0.i0 + 1 && u1.i1 == u1.i0 + 1;
    }
    // Texels x0 and x1 of a row (x1 only when `two`), each channel in 16 bits.
    auto texels = [&](const host::Rgba* r, uint32_t x0, uint32_t x1, bool two) {
        int32_t p, q = 0;
        std::memcpy(&p, r + x0, 4);
        if (two)
            std::memcpy(&q, r + x1, 4);
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(p), _mm_cvtsi32_si128(q)),
                                 zero);
    };
    // Texels x0, x0 + 1 and x1, x1 + 1 of a row: the first columns' and the second columns'.
    auto texelPairs = [&](const host::Rgba* r, uint32_t x0, uint32_t x1, __m128i& first,
                          __m128i& second) {
        int64_t p, q;
        std::memcpy(&p, r + x0, 8);
        std::memcpy(&q, r + x1, 8);
        const __m128i x =
            _mm_shuffle_epi32(_mm_unpacklo_epi64(_mm_cvtsi64_si128(p), _mm_cvtsi64_si128(q)), 0xd8);
        first = _mm_unpacklo_epi8(x, zero);
        second = _mm_unpackhi_epi8(x, zero);
    };
    for (int rowIndex = 0; rowIndex < rowCount; ++rowIndex, fb += fbStride) {
        const host::AxisTexel& row = rows[rowIndex];
        const host::Rgba* r0 = level.texels + row.i0 * level.width;
        const host::Rgba* r1 = level.texels + row.i1 * level.width;
        const int b = int(row.frac >> 4);
        const __m128i wb = _mm_set1_epi16(int16_t(b)), wbInv = _mm_set1_epi16(int16_t(16 - b));
        for (int i = 0; i < n; i += 2) {
            const bool two = i + 1 < n;
            const host::AxisTexel& u0 = columns[i];
            const host::AxisTexel& u1 = two ? columns[i + 1] : u0;
            __m128i a0, b0, a1, b1;  // rows 0 and 1: first and second columns
            if (adjacent) {
                texelPairs(r0, u0.i0, u1.i0, a0, b0);
                texelPairs(r1, u0.i0, u1.i0, a1, b1);
            } else {
                a0 = texels(r0, u0.i0, u1.i0, two);
                b0 = texels(r0, u0.i1, u1.i1, two);
                a1 = texels(r1, u0.i0, u1.i0, two);
                b1 = texels(r1, u0.i1, u1.i1, two);
            }
            const __m128i left = _mm_add_epi16(_mm_mullo_epi16(a0, wbInv), _mm_mullo_epi16(a1, wb));
            const __m128i right =
                _mm_add_epi16(_mm_mullo_epi16(b0, wbInv), _mm_mullo_epi16(b1, wb));
            const __m128i wa = weight[i / 2];
            __m128i c =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(sixteen, wa)),
                                             _mm_mullo_epi16(right, wa)),
                               8);
            if constexpr (Modulate) {
                // div255(t * f), the alpha lanes 0 without texAlpha.
                const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, fw), half);
                c = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
                if (!texAlpha)
                    c = _mm_or_si128(c, flatAlpha);
            } else if (!texAlpha) {
                c = _mm_or_si128(_mm_andnot_si128(alphaLanes, c), flatAlpha);
            }
            uint8_t* out = fb + size_t(i) * 4;
            int64_t dBits = 0;
            std::memcpy(&dBits, out, two ? 8 : 4);
            const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi64_si128(dBits), zero);
            __m128i r = c;
            if constexpr (AlphaBlend) {
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
                const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, a),
                                                _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
                r = _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7);
            }
            // The destination's alpha (stencil) byte kept.
            r = _mm_or_si128(_mm_andnot_si128(alphaLanes, r), _mm_and_si128(alphaLanes, d));
            const int64_t bits = _mm_cvtsi128_si64(_mm_packus_epi16(r, zero));
            std::memcpy(out, &bits, two ? 8 : 4);
        }
    }
#else
    uint32_t c[1024];
    for (int rowIndex = 0; rowIndex < rowCount; ++rowIndex, fb += fbStride) {
        for (int i = 0; i < n; ++i) {
            host::Rgba t = level.at(columns[i], rows[rowIndex]);
            if (!texAlpha)
                t.a = f.a;
            std::memcpy(&c[i], &t, 4);
        }
        if constexpr (Modulate)
            modulateRow(c, n, f, texAlpha);
        writeRow<AlphaBlend>(fb, c, n);
    }
#endif
}

#if defined(GE_HAVE_AVX2_ROWS)
// Eight pixels at a time where the processor has AVX2: texels gathered by the column table,
// plain or modulated by the fragment colour, then blended or written, with the formulas of the
// row kernels above.

// `rowCount` rows of a sprite n pixels wide from fb (its first pixel): row r reads texel row
// rows[r] at texel columns columns[0..n). On 16-bit lanes: div255(t * f) is
// ((t * f + 128) * 257) >> 16, and s * a + d * (255 - a) is (d << 8) - d + (s - d) * a modulo
// 2^16 (the sum is below 2^16), divided by 255 as (x * 0x8081) >> 23; the pack saturates it.
template <bool AlphaBlend, bool Modulate, bool Contiguous>
__attribute__((target("avx2"))) void nearestSpriteAvx2(uint8_t* fb, size_t fbStride, int rowCount,
                                                       const host::PreparedTexture::Level& level,
                                                       const uint32_t* rows,
                                                       const uint32_t* columns, int n, host::Rgba f,
                                                       bool texAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keepAlpha = _mm256_set1_epi32(int(0xff000000u));
    const __m256i by255 = _mm256_set1_epi16(int16_t(0x8081));
    const __m256i by257 = _mm256_set1_epi16(257);
    // Under modulate the alpha lane is div255(t.a * f.a), or without the texel's alpha
    // div255(0 + f.a * 255) = f.a.
    const int16_t fa = texAlpha ? f.a : 0, ha = int16_t(texAlpha ? 128 : f.a * 255 + 128);
    const __m256i fw = _mm256_set_epi16(fa, f.b, f.g, f.r, fa, f.b, f.g, f.r, fa, f.b, f.g, f.r, fa,
                                        f.b, f.g, f.r);
    const __m256i half = _mm256_set_epi16(ha, 128, 128, 128, ha, 128, 128, 128, ha, 128, 128, 128,
                                          ha, 128, 128, 128);
    // Plain texels: the fragment's alpha where the texel gives none.
    const __m256i alphaWord = _mm256_set1_epi32(int(uint32_t(f.a) << 24));
    const __m256i alphaSelect = texAlpha ? zero : keepAlpha;
    // Each pixel's alpha word copied to its four lanes.
    const __m256i alphaLanes =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                         6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    auto row8 = [&](__m256i s, __m256i d) __attribute__((target("avx2"), always_inline)) {
        if constexpr (!AlphaBlend && !Modulate)
            return _mm256_blendv_epi8(s, d, keepAlpha);
        if constexpr (!Modulate)
            s = _mm256_blendv_epi8(s, alphaWord, alphaSelect);
        __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (Modulate) {
            lo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lo, fw), half), by257);
            hi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(hi, fw), half), by257);
        }
        if constexpr (AlphaBlend) {
            auto blend = [&](__m256i s16, __m256i d16)
                __attribute__((target("avx2"), always_inline)) {
                const __m256i a = _mm256_shuffle_epi8(s16, alphaLanes);
                const __m256i x =
                    _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(d16, 8), d16),
                                     _mm256_mullo_epi16(_mm256_sub_epi16(s16, d16), a));
                return _mm256_srli_epi16(_mm256_mulhi_epu16(x, by255), 7);
            };
            lo = blend(lo, _mm256_unpacklo_epi8(d, zero));
            hi = blend(hi, _mm256_unpackhi_epi8(d, zero));
        }
        return _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), d, keepAlpha);
    };
    for (int r = 0; r < rowCount; ++r, fb += fbStride) {
        const uint32_t* base =
            reinterpret_cast<const uint32_t*>(level.texels + size_t(rows[r]) * level.width);
        // Contiguous: the columns are texels columns[0], columns[0] + 1, ... of the row.
        const int* run = reinterpret_cast<const int*>(base + columns[0]);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            __m256i s;
            if constexpr (Contiguous)
                s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + i));
            else
                s = _mm256_setr_epi32(int(base[columns[i]]), int(base[columns[i + 1]]),
                                      int(base[columns[i + 2]]), int(base[columns[i + 3]]),
                                      int(base[columns[i + 4]]), int(base[columns[i + 5]]),
                                      int(base[columns[i + 6]]), int(base[columns[i + 7]]));
            __m256i* out = reinterpret_cast<__m256i*>(fb + size_t(i) * 4);
            _mm256_storeu_si256(out, row8(s, _mm256_loadu_si256(out)));
        }
        if (i < n) {
            // The last pixels under a lane mask; lanes past the row repeat its last texel.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            __m256i s;
            if constexpr (Contiguous) {
                s = _mm256_maskload_epi32(run + i, mask);
            } else {
                const int last = n - 1;
                auto texel = [&](int k) { return int(base[columns[std::min(i + k, last)]]); };
                s = _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5),
                                      texel(6), texel(7));
            }
            int* out = reinterpret_cast<int*>(fb + size_t(i) * 4);
            _mm256_maskstore_epi32(out, mask, row8(s, _mm256_maskload_epi32(out, mask)));
        }
    }
}
#endif

#if defined(GE_HAVE_AVX2_ROWS)
// Sixteen pixels at a time where the processor has AVX-512 (byte and word lanes): rows whose
// texels are consecutive, with the formulas of nearestSpriteAvx2; a row's last pixels go under
// a lane mask.
template <bool AlphaBlend, bool Modulate>
GE_AVX512 void nearestSpriteAvx512(uint8_t* fb, size_t fbStride, int rowCount,
                                   const host::PreparedTexture::Level& level, const uint32_t* rows,
                                   uint32_t column, int n, host::Rgba f, bool texAlpha) {
    const __m512i zero = _mm512_setzero_si512();
    constexpr __mmask64 kAlphaBytes = 0x8888888888888888ull;
    const __m512i by255 = _mm512_set1_epi16(int16_t(0x8081));
    const __m512i by257 = _mm512_set1_epi16(257);
    const int16_t fa = texAlpha ? f.a : 0, ha = int16_t(texAlpha ? 128 : f.a * 255 + 128);
    auto lanes4 = [](uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
        return int64_t(a | (b << 16) | (c << 32) | (d << 48));
    };
    const __m512i fw = _mm512_set1_epi64(lanes4(f.r, f.g, f.b, uint16_t(fa)));
    const __m512i half = _mm512_set1_epi64(lanes4(128, 128, 128, uint16_t(ha)));
    const __m512i alphaWord = _mm512_set1_epi32(int(uint32_t(f.a) << 24));
    const __mmask64 alphaSelect = texAlpha ? 0 : kAlphaBytes;
    constexpr int64_t kLow = 0x0706070607060706, kHigh = 0x0f0e0f0e0f0e0f0e;
    const __m512i alphaLanes = _mm512_set_epi64(kHigh, kLow, kHigh, kLow, kHigh, kLow, kHigh, kLow);
    auto row16 = [&](__m512i s, __m512i d) GE_AVX512 __attribute__((always_inline)) {
        if constexpr (!AlphaBlend && !Modulate)
            return _mm512_mask_blend_epi8(kAlphaBytes, s, d);
        if constexpr (!Modulate)
            s = _mm512_mask_blend_epi8(alphaSelect, s, alphaWord);
        __m512i lo = _mm512_unpacklo_epi8(s, zero), hi = _mm512_unpackhi_epi8(s, zero);
        if constexpr (Modulate) {
            lo = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(lo, fw), half), by257);
            hi = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(hi, fw), half), by257);
        }
        if constexpr (AlphaBlend) {
            auto blend = [&](__m512i s16, __m512i d16) GE_AVX512 __attribute__((always_inline)) {
                const __m512i a = _mm512_shuffle_epi8(s16, alphaLanes);
                const __m512i x =
                    _mm512_add_epi16(_mm512_sub_epi16(_mm512_slli_epi16(d16, 8), d16),
                                     _mm512_mullo_epi16(_mm512_sub_epi16(s16, d16), a));
                return _mm512_srli_epi16(_mm512_mulhi_epu16(x, by255), 7);
            };
            lo = blend(lo, _mm512_unpacklo_epi8(d, zero));
            hi = blend(hi, _mm512_unpackhi_epi8(d, zero));
        }
        return _mm512_mask_blend_epi8(kAlphaBytes, _mm512_packus_epi16(lo, hi), d);
    };
    const int tail = n & 15;
    const __mmask16 tailMask = __mmask16((1u << tail) - 1);
    for (int r = 0; r < rowCount; ++r, fb += fbStride) {
        const uint32_t* run =
            reinterpret_cast<const uint32_t*>(level.texels + size_t(rows[r]) * level.width) +
            column;
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            uint8_t* out = fb + size_t(i) * 4;
            _mm512_storeu_si512(out, row16(_mm512_loadu_si512(run + i), _mm512_loadu_si512(out)));
        }
        if (tail) {
            uint8_t* out = fb + size_t(i) * 4;
            _mm512_mask_storeu_epi32(out, tailMask,
                                     row16(_mm512_maskz_loadu_epi32(tailMask, run + i),
                                           _mm512_maskz_loadu_epi32(tailMask, out)));
        }
    }
}
#undef GE_AVX512
#endif

// The nearest texels of pixels x0 .. x0 + n - 1 along one axis of a sprite (u along its rows,
// v down its columns), as PreparedTexture::axis gives them: coordinates that are not numbers or
// too large take texel `zero`. Four at a time for power-of-two sizes that repeat or clamp; out
// has room for n rounded up to four. Returns whether they are consecutive texels.
bool nearestTexels(const host::PreparedTexture::Level& level, bool vAxis, int x0, int n, float xa,
                   float ua, float dudx, uint32_t zero, uint32_t* out) {
    const uint32_t size = vAxis ? level.height : level.width;
    const host::TextureWrap wrap = vAxis ? level.wrapV : level.wrapU;
    // One texel to a pixel from a whole texel at a whole pixel (text and icons): with a
    // power-of-two size every step of the coordinate is exact, and pixel x0 + i reads texel
    // ua * size + x0 + i - xa, wrapped.
    const float first = ua * float(size);
    if ((size & (size - 1)) == 0 && dudx == 1.0f / float(size) && first == std::floor(first) &&
        xa == std::floor(xa) && std::fabs(first) < 1048576.0f && std::fabs(xa) < 1048576.0f &&
        x0 > -1048576 && x0 < 1048576) {
        const int32_t start = int32_t(first) + x0 - int32_t(xa);
        const int32_t top = int32_t(std::min(size - 1, host::texel::kLastAddressable));
        if (start >= 0 && start + n - 1 <= top) {
            for (int i = 0; i < n; ++i)
                out[i] = uint32_t(start + i);
            return true;
        }
        bool consecutive = true;
        for (int i = 0; i < n; ++i) {
            out[i] = host::texel::wrapAndLimit(start + i, size, wrap);
            consecutive = consecutive && out[i] == out[0] + uint32_t(i);
        }
        return consecutive;
    }
#if defined(__SSE2__)
    if ((size & (size - 1)) == 0 &&
        (wrap == host::TextureWrap::Clamp || wrap == host::TextureWrap::Repeat)) {
        const bool clamp = wrap == host::TextureWrap::Clamp;
        const __m128 vxa = _mm_set1_ps(xa), vua = _mm_set1_ps(ua), vdudx = _mm_set1_ps(dudx);
        const __m128 half = _mm_set1_ps(0.5f), vsize = _mm_set1_ps(float(size));
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128i last = _mm_set1_epi32(int(size - 1)), limit = _mm_set1_epi32(511);
        const __m128i bias = _mm_set1_epi32(host::texel::kNearestBias);
        const __m128i iota = _mm_setr_epi32(0, 1, 2, 3);
        __m128i expect = _mm_setzero_si128(), apart = _mm_setzero_si128();
        for (int i = 0; i < n; i += 4) {
            const __m128 xf = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x0 + i), iota));
            const __m128 u =
                _mm_add_ps(vua, _mm_mul_ps(_mm_sub_ps(_mm_add_ps(xf, half), vxa), vdudx));
            const __m128i valid =
                _mm_castps_si128(_mm_cmplt_ps(_mm_and_ps(u, absMask), _mm_set1_ps(1e7f)));
            // toFixed: scale, hold within +-2^22 texels, floor in 1/256 texel.
            __m128 scaled = _mm_mul_ps(u, vsize);
            scaled =
                _mm_min_ps(_mm_max_ps(scaled, _mm_set1_ps(-4194304.0f)), _mm_set1_ps(4194304.0f));
            const __m128 f = _mm_mul_ps(scaled, _mm_set1_ps(256.0f));
            __m128i fixed = _mm_cvttps_epi32(f);
            fixed = _mm_add_epi32(fixed, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(fixed), f)));
            __m128i t = _mm_srai_epi32(_mm_add_epi32(fixed, bias), 8);
            if (clamp) {
                t = _mm_andnot_si128(_mm_cmplt_epi32(t, _mm_setzero_si128()), t);
                const __m128i over = _mm_cmpgt_epi32(t, last);
                t = _mm_or_si128(_mm_andnot_si128(over, t), _mm_and_si128(over, last));
            } else {
                t = _mm_and_si128(t, last);
            }
            const __m128i over = _mm_cmpgt_epi32(t, limit);
            t = _mm_or_si128(_mm_andnot_si128(over, t), _mm_and_si128(over, limit));
            t = _mm_or_si128(_mm_and_si128(valid, t),
                             _mm_andnot_si128(valid, _mm_set1_epi32(int(zero))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), t);
            // Lanes past n are not compared.
            if (i == 0)
                expect = _mm_add_epi32(_mm_shuffle_epi32(t, 0), iota);
            const __m128i live = _mm_cmpgt_epi32(_mm_set1_epi32(n - i), iota);
            apart = _mm_or_si128(apart, _mm_and_si128(live, _mm_xor_si128(t, expect)));
            expect = _mm_add_epi32(expect, _mm_set1_epi32(4));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi32(apart, _mm_setzero_si128())) == 0xffff;
    }
#endif
    bool consecutive = true;
    for (int i = 0; i < n; ++i) {
        const float u = ua + (float(x0 + i) + 0.5f - xa) * dudx;
        out[i] = std::fabs(u) < 1e7f ? host::PreparedTexture::axis(level, u, vAxis).i0 : zero;
        consecutive = consecutive && out[i] == out[0] + uint32_t(i);
    }
    return consecutive;
}
#if defined(__SSE2__)
// Whether axis4 serves both axes of the level: power-of-two sizes that repeat or clamp.
bool axis4Serves(const host::PreparedTexture::Level& level) {
    auto fits = [](uint32_t size, host::TextureWrap wrap) {
        return (size & (size - 1)) == 0 &&
               (wrap == host::TextureWrap::Clamp || wrap == host::TextureWrap::Repeat);
    };
    return fits(level.width, level.wrapU) && fits(level.height, level.wrapV);
}

// PreparedTexture::axis of four coordinates, coordinates that are not numbers or too large
// taken as 0, for a level axis4Serves, in lanes: i0, and for a linear level i1 and frac.
[[gnu::always_inline]] inline void axisLanes4(const host::PreparedTexture::Level& level, bool vAxis,
                                              __m128 t, __m128i& i0, __m128i& i1, __m128i& frac) {
    const uint32_t size = vAxis ? level.height : level.width;
    const bool clamp = (vAxis ? level.wrapV : level.wrapU) == host::TextureWrap::Clamp;
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    t = _mm_and_ps(t, _mm_cmplt_ps(_mm_and_ps(t, absMask), _mm_set1_ps(1e7f)));
    __m128 scaled = _mm_mul_ps(t, _mm_set1_ps(float(size)));
    scaled = _mm_min_ps(_mm_max_ps(scaled, _mm_set1_ps(-4194304.0f)), _mm_set1_ps(4194304.0f));
    const __m128 f = _mm_mul_ps(scaled, _mm_set1_ps(256.0f));
    __m128i fixed = _mm_cvttps_epi32(f);
    fixed = _mm_add_epi32(fixed, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(fixed), f)));
    const __m128i last = _mm_set1_epi32(int(size - 1)), limit = _mm_set1_epi32(511);
    auto wrapAndLimit = [&](__m128i c) {
        if (clamp) {
            c = _mm_andnot_si128(_mm_cmplt_epi32(c, _mm_setzero_si128()), c);
            const __m128i over = _mm_cmpgt_epi32(c, last);
            c = _mm_or_si128(_mm_andnot_si128(over, c), _mm_and_si128(over, last));
        } else {
            c = _mm_and_si128(c, last);
        }
        const __m128i over = _mm_cmpgt_epi32(c, limit);
        return _mm_or_si128(_mm_andnot_si128(over, c), _mm_and_si128(over, limit));
    };
    if (!level.linear) {
        i0 = i1 = wrapAndLimit(
            _mm_srai_epi32(_mm_add_epi32(fixed, _mm_set1_epi32(host::texel::kNearestBias)), 8));
        frac = _mm_setzero_si128();
        return;
    }
    const __m128i g = _mm_sub_epi32(fixed, _mm_set1_epi32(host::texel::kLinearBack));
    const __m128i c = _mm_srai_epi32(g, 8);
    frac = _mm_and_si128(g, _mm_set1_epi32(host::texel::kLinearWeightMask));
    i0 = wrapAndLimit(c);
    i1 = wrapAndLimit(_mm_add_epi32(c, _mm_set1_epi32(1)));
}

// axisLanes4 as texel coordinates.
[[gnu::always_inline]] inline void axis4(const host::PreparedTexture::Level& level, bool vAxis,
                                         __m128 t, host::AxisTexel out[4]) {
    static_assert(sizeof(host::AxisTexel) == 12);
    __m128i l0, l1, lf;
    axisLanes4(level, vAxis, t, l0, l1, lf);
    // The lanes as i0, i1, frac of each texel in turn: twelve words in three stores.
    const __m128i a = _mm_unpacklo_epi32(l0, l1), b = _mm_unpackhi_epi32(l0, l1);
    const __m128i t0 = _mm_unpacklo_epi32(lf, _mm_srli_si128(l0, 4));
    const __m128i t1 = _mm_unpacklo_epi32(_mm_srli_si128(l1, 4), _mm_srli_si128(lf, 4));
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_unpacklo_epi64(a, t0));
    _mm_storeu_si128(o + 1, _mm_unpacklo_epi64(t1, b));
    _mm_storeu_si128(o + 2, _mm_shuffle_epi32(_mm_unpackhi_epi64(b, lf), _MM_SHUFFLE(3, 1, 0, 2)));
}
#endif

// PreparedTexture::axis of the pixels x0 .. x0 + n - 1 along one axis of a sprite (u along its
// rows, v down its columns) at coordinate ua + (x + 0.5 - xa) * dudx: coordinates that are not
// numbers or too large take `zero` (the texel of 0). Four at a time where the axis has a
// power-of-two size that repeats or clamps; out has room for n rounded up to four.
void spriteAxis(const host::PreparedTexture::Level& level, bool vAxis, int x0, int n, float xa,
                float ua, float dudx, const host::AxisTexel& zero, host::AxisTexel* out) {
#if defined(__SSE2__)
    const uint32_t size = vAxis ? level.height : level.width;
    const host::TextureWrap wrap = vAxis ? level.wrapV : level.wrapU;
    if ((size & (size - 1)) == 0 &&
        (wrap == host::TextureWrap::Clamp || wrap == host::TextureWrap::Repeat)) {
        const __m128 vxa = _mm_set1_ps(xa), vua = _mm_set1_ps(ua), vdudx = _mm_set1_ps(dudx);
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128i iota = _mm_setr_epi32(0, 1, 2, 3);
        for (int i = 0; i < n; i += 4) {
            const __m128 xf = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x0 + i), iota));
            axis4(level, vAxis,
                  _mm_add_ps(vua, _mm_mul_ps(_mm_sub_ps(_mm_add_ps(xf, half), vxa), vdudx)),
                  out + i);
        }
        return;
    }
#endif
    for (int i = 0; i < n; ++i) {
        const float u = ua + (float(x0 + i) + 0.5f - xa) * dudx;
        out[i] = std::fabs(u) < 1e7f ? host::PreparedTexture::axis(level, u, vAxis) : zero;
    }
}

// spriteAxis down the rows y0 .. y0 + n - 1 (n at most 1024) of a sprite, kept for the next
// sprite on this thread: a line of text is a run of sprites over the same texel rows. They
// depend on the level's height, wrap and filter and on the coordinates alone.
const host::AxisTexel* spriteRows(const host::PreparedTexture::Level& level, int y0, int n,
                                  float ya, float va, float dvdy, const host::AxisTexel& zero) {
    struct Kept {
        uint32_t height;  // 0: nothing kept
        host::TextureWrap wrap;
        bool linear;
        int y0, n;
        uint32_t ya, va, dvdy;  // the coordinates' bits
        host::AxisTexel rows[1024];
    };
    static thread_local Kept kept;
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    if (kept.height != level.height || kept.wrap != level.wrapV || kept.linear != level.linear ||
        kept.y0 != y0 || kept.n != n || kept.ya != bits(ya) || kept.va != bits(va) ||
        kept.dvdy != bits(dvdy)) {
        spriteAxis(level, true, y0, n, ya, va, dvdy, zero, kept.rows);
        kept.height = level.height;
        kept.wrap = level.wrapV;
        kept.linear = level.linear;
        kept.y0 = y0;
        kept.n = n;
        kept.ya = bits(ya);
        kept.va = bits(va);
        kept.dvdy = bits(dvdy);
    }
    return kept.rows;
}
}  // namespace

namespace {
// The one depth every pixel of a triangle with depth z at each vertex gets, when the weights
// (at least 0, summing to one within four rounding steps, three more in the sum of products:
// within 7 * 2^-24 of the depth) cannot round it to two values; -1 otherwise.
int constDepthOf(float z) {
    const float margin = std::fabs(z) * 1e-6f + 1e-20f;
    const int lo = toDepth(z - margin), hi = toDepth(z + margin);
    return lo == hi && z - margin > 0.0f && z + margin < 65535.0f ? lo : -1;
}

// The lower of the two depths lo and lo + 1 that every pixel of such a triangle gets one of
// (a depth of a whole number rounds to it or just under it); -1 when there may be others.
int twoDepthsOf(float z) {
    const float margin = std::fabs(z) * 1e-6f + 1e-20f;
    const int lo = toDepth(z - margin), hi = toDepth(z + margin);
    return hi == lo + 1 && z - margin > 0.0f && z + margin < 65535.0f ? lo : -1;
}
}  // namespace

// A triangle's rows for the fast path: edge functions at the first pixel centre of the box
// and their steps, the top-left biases, and the vertices in positive winding.
struct TriangleSpans {
    int minX, maxX, minY, maxY;
    int64_t row[3], dx[3], dy[3], bias[3];
    float invArea;
    const ScreenVertex *a, *b, *c, *flat;
    // The vertices a, b, c in 1/16 pixels, and twice the area between them.
    int64_t x[3], y[3], area;
};

namespace {
// Floor of n / d for d > 0.
inline int64_t floorDiv(int64_t n, int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The steps [kLo, kHi] from the box's left column where all three edge functions reach their
// biases, row after row from the box's top (step() moves to the next row). An edge whose
// function falls along the row bounds the span on the right, one whose function rises bounds
// it on the left, at the floor of (function - bias) / |dx|: that quotient and its remainder
// move by those of dy / |dx| from row to row, so no row divides.
class RowSpans {
  public:
    explicit RowSpans(const TriangleSpans& t) : width_(t.maxX - t.minX) {
        for (int e = 0; e < 3; ++e) {
            dx_[e] = t.dx[e];
            row_[e] = t.row[e] - t.bias[e];
            dy_[e] = t.dy[e];
            if (dx_[e] == 0)
                continue;
            d_[e] = dx_[e] > 0 ? dx_[e] : -dx_[e];
            q_[e] = floorDiv(row_[e], d_[e]);
            r_[e] = row_[e] - q_[e] * d_[e];
            dq_[e] = floorDiv(dy_[e], d_[e]);
            dr_[e] = dy_[e] - dq_[e] * d_[e];
        }
    }
    bool span(int64_t& kLo, int64_t& kHi) const {
        kLo = 0;
        kHi = width_;
        for (int e = 0; e < 3; ++e) {
            if (dx_[e] > 0)
                kLo = std::max(kLo, -q_[e]);
            else if (dx_[e] < 0)
                kHi = std::min(kHi, q_[e]);
            else if (row_[e] < 0)
                kHi = -1;
        }
        return kLo <= kHi;
    }
    void step() {
        for (int e = 0; e < 3; ++e) {
            row_[e] += dy_[e];
            q_[e] += dq_[e];
            r_[e] += dr_[e];
            if (r_[e] >= d_[e]) {
                r_[e] -= d_[e];
                ++q_[e];
            }
        }
    }

  private:
    int64_t width_;
    int64_t dx_[3], row_[3], dy_[3];  // row_: the function less the bias
    int64_t d_[3] = {1, 1, 1}, q_[3] = {}, r_[3] = {}, dq_[3] = {}, dr_[3] = {};
};

// Whether the edge functions fit 32 bits all over the triangle's box: they are linear, so
// their extremes lie at its corners.
inline bool edgesFit32(const TriangleSpans& t) {
    for (int e = 0; e < 3; ++e)
        for (int64_t kx : {int64_t(0), int64_t(t.maxX - t.minX)})
            for (int64_t ky : {int64_t(0), int64_t(t.maxY - t.minY)}) {
                const int64_t w = t.row[e] + kx * t.dx[e] + ky * t.dy[e];
                if (w <= -(int64_t(1) << 30) || w >= (int64_t(1) << 30))
                    return false;
            }
    return true;
}

// Pixels k = 0 .. n - 1 of a span whose edge functions are w[e] + k * dx[e], of a triangle with
// depth z at every vertex: how many get an interpolated depth (as the other paths work it out,
// l0 * z + l1 * z + l2 * z with l = w * invArea) below `edge`.
int depthsBelowScalar(const int64_t* w, const int64_t* dx, float invArea, float z, int from, int n,
                      float edge) {
    int below = 0;
    for (int i = from; i < n; ++i) {
        const float l0 = float(w[0] + i * dx[0]) * invArea, l1 = float(w[1] + i * dx[1]) * invArea,
                    l2 = float(w[2] + i * dx[2]) * invArea;
        below += l0 * z + l1 * z + l2 * z < edge;
    }
    return below;
}

#if defined(GE_HAVE_AVX2_ROWS)
// depthsBelowScalar eight pixels at a time; the edge functions fit 32 bits over the span.
__attribute__((target("avx2,popcnt"))) int depthsBelowAvx2(const int64_t* w0, const int64_t* dx,
                                                           float invArea, float z, int n,
                                                           float edge) {
    const __m256 inv = _mm256_set1_ps(invArea), zz = _mm256_set1_ps(z),
                 limit = _mm256_set1_ps(edge);
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i w[3], step[3];
    for (int e = 0; e < 3; ++e) {
        w[e] = _mm256_add_epi32(_mm256_set1_epi32(int32_t(w0[e])),
                                _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(dx[e])), iota));
        step[e] = _mm256_set1_epi32(int32_t(uint32_t(dx[e]) * 8u));
    }
    int below = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 zf = _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[0]), inv), zz),
                          _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[1]), inv), zz)),
            _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[2]), inv), zz));
        below +=
            __builtin_popcount(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(zf, limit, _CMP_LT_OQ))));
        for (int e = 0; e < 3; ++e)
            w[e] = _mm256_add_epi32(w[e], step[e]);
    }
    return below + depthsBelowScalar(w0, dx, invArea, z, i, n, edge);
}
#endif

// Whether every pixel of triangle t, whose vertices all have depth z, gets depth lo or every
// one lo + 1 (the two a depth within rounding of a whole number may give): that depth, or -1.
int sharedDepthOf(const TriangleSpans& t, float z, int lo) {
    const float edge = float(lo + 1);
#if defined(GE_HAVE_AVX2_ROWS)
    const bool lanes8 = g_avx2 && edgesFit32(t);
#endif
    RowSpans spans(t);
    int64_t row[3] = {t.row[0], t.row[1], t.row[2]};
    int64_t below = 0, all = 0;
    for (int y = t.minY; y <= t.maxY;
         ++y, row[0] += t.dy[0], row[1] += t.dy[1], row[2] += t.dy[2], spans.step()) {
        int64_t kLo, kHi;
        if (!spans.span(kLo, kHi))
            continue;
        const int64_t w[3] = {row[0] + kLo * t.dx[0], row[1] + kLo * t.dx[1],
                              row[2] + kLo * t.dx[2]};
        const int n = int(kHi - kLo + 1);
#if defined(GE_HAVE_AVX2_ROWS)
        below += lanes8 ? depthsBelowAvx2(w, t.dx, t.invArea, z, n, edge)
                        : depthsBelowScalar(w, t.dx, t.invArea, z, 0, n, edge);
#else
        below += depthsBelowScalar(w, t.dx, t.invArea, z, 0, n, edge);
#endif
        all += n;
        if (below != 0 && below != all)
            return -1;
    }
    return below == 0 ? lo + 1 : lo;
}

// The one depth every pixel of triangle t gets when its vertices share a depth that
// constDepthOf leaves undecided, worked out pixel by pixel; -1 when the pixels differ. The
// answer depends on the vertices, the box and the depth alone, so the last ones are kept: a
// menu draws the same layers frame after frame.
int uniformDepthOf(const TriangleSpans& t) {
    const float z = t.a->z;
    const int lo = twoDepthsOf(z);
    if (lo < 0)
        return -1;
    struct Known {
        int64_t x[3], y[3];
        int box[4];
        float z;
        int depth = -2;  // -2: empty
    };
    // Two ways in each of 256 sets, the older of a set's two replaced.
    constexpr int kSetBits = 8;
    struct Set {
        Known way[2];
        int older = 0;
    };
    thread_local Set known[1 << kSetBits];
    const int box[4] = {t.minX, t.maxX, t.minY, t.maxY};
    uint64_t h = uint64_t(std::bit_cast<uint32_t>(z));
    auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 31;
    };
    for (int i = 0; i < 3; ++i) {
        mix(uint64_t(t.x[i]));
        mix(uint64_t(t.y[i]));
    }
    for (int b : box)
        mix(uint64_t(uint32_t(b)));
    Set& set = known[(h * 0x9e3779b97f4a7c15ull) >> (64 - kSetBits)];
    for (int w = 0; w < 2; ++w) {
        const Known& k = set.way[w];
        if (k.depth != -2 && std::bit_cast<uint32_t>(k.z) == std::bit_cast<uint32_t>(z) &&
            std::equal(t.x, t.x + 3, k.x) && std::equal(t.y, t.y + 3, k.y) &&
            std::equal(box, box + 4, k.box)) {
            set.older = 1 - w;
            return k.depth;
        }
    }
    Known& slot = set.way[set.older];
    set.older = 1 - set.older;
    slot.depth = sharedDepthOf(t, z, lo);
    std::copy(t.x, t.x + 3, slot.x);
    std::copy(t.y, t.y + 3, slot.y);
    std::copy(box, box + 4, slot.box);
    slot.z = z;
    return slot.depth;
}

// RowSpans of a triangle whose edge functions fit 32 bits over its box (edgesFit32), edge e in
// lane e of 32-bit lanes: the same spans row after row, with the quotients, remainders and the
// edge functions at the box's left column in one register each. Set up at the row `row` (the
// edge functions at the left column) that RowSpans stands at.
class RowSpans32 {
  public:
    // Whether t's steps keep every sum within 32 bits (every real triangle's do).
    static bool fits(const TriangleSpans& t) {
        for (int e = 0; e < 3; ++e)
            if (t.dx[e] <= -kLimit || t.dx[e] >= kLimit || t.dy[e] <= -kLimit ||
                t.dy[e] >= kLimit || t.bias[e] <= -kLimit || t.bias[e] >= kLimit)
                return false;
        return true;
    }
    __attribute__((target("avx2"), always_inline))
    RowSpans32(const TriangleSpans& t, const int64_t (&row)[3]) {
        alignas(16) int32_t q[4] = {}, r[4] = {}, d[4] = {1, 1, 1, 1}, dq[4] = {}, dr[4] = {};
        alignas(16) int32_t rise[4] = {}, fall[4] = {}, flat[4] = {}, w[4] = {}, dy[4] = {};
        for (int e = 0; e < 3; ++e) {
            const int64_t at = row[e] - t.bias[e];
            w[e] = int32_t(row[e]);
            dy[e] = int32_t(t.dy[e]);
            if (t.dx[e] == 0) {
                // The function itself: its sign empties the rows it is negative in.
                q[e] = int32_t(at);
                dq[e] = int32_t(t.dy[e]);
                flat[e] = -1;
                continue;
            }
            const int64_t dd = t.dx[e] > 0 ? t.dx[e] : -t.dx[e];
            const int64_t qq = floorDiv(at, dd), dqq = floorDiv(t.dy[e], dd);
            d[e] = int32_t(dd);
            q[e] = int32_t(qq);
            r[e] = int32_t(at - qq * dd);
            dq[e] = int32_t(dqq);
            dr[e] = int32_t(t.dy[e] - dqq * dd);
            (t.dx[e] > 0 ? rise : fall)[e] = -1;
        }
        auto load = [](const int32_t* v) __attribute__((target("avx2"), always_inline)) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
        };
        q_ = load(q);
        r_ = load(r);
        d_ = load(d);
        dLess1_ = _mm_sub_epi32(d_, _mm_set1_epi32(1));
        dq_ = load(dq);
        dr_ = load(dr);
        rise_ = load(rise);
        fall_ = load(fall);
        flat_ = load(flat);
        w_ = load(w);
        dy_ = load(dy);
        width_ = _mm_set1_epi32(t.maxX - t.minX);
    }
    // RowSpans::span of the row.
    __attribute__((target("avx2"), always_inline)) bool span(int& kLo, int& kHi) const {
        __m128i lo = _mm_and_si128(_mm_sub_epi32(_mm_setzero_si128(), q_), rise_);
        lo = _mm_max_epi32(lo, _mm_shuffle_epi32(lo, 0x4e));
        lo = _mm_max_epi32(lo, _mm_shuffle_epi32(lo, 0xb1));
        const __m128i other =
            _mm_or_si128(_mm_and_si128(_mm_srai_epi32(q_, 31), flat_), _mm_set1_epi32(INT32_MAX));
        __m128i hi = _mm_min_epi32(_mm_blendv_epi8(other, q_, fall_), width_);
        hi = _mm_min_epi32(hi, _mm_shuffle_epi32(hi, 0x4e));
        hi = _mm_min_epi32(hi, _mm_shuffle_epi32(hi, 0xb1));
        kLo = _mm_cvtsi128_si32(lo);
        kHi = _mm_cvtsi128_si32(hi);
        return kLo <= kHi;
    }
    // The edge functions (32 bits of them) at step k of the row from the left column.
    __attribute__((target("avx2"), always_inline)) __m128i w(int k, __m128i dx) const {
        return _mm_add_epi32(w_, _mm_mullo_epi32(_mm_set1_epi32(k), dx));
    }
    __attribute__((target("avx2"), always_inline)) void step() {
        w_ = _mm_add_epi32(w_, dy_);
        q_ = _mm_add_epi32(q_, dq_);
        r_ = _mm_add_epi32(r_, dr_);
        const __m128i carry = _mm_cmpgt_epi32(r_, dLess1_);
        r_ = _mm_sub_epi32(r_, _mm_and_si128(carry, d_));
        q_ = _mm_sub_epi32(q_, carry);
    }
    // The spans alone, of eight rows at a time from this row on: row y + j in lane j, each
    // edge's quotient and remainder stepped by eight rows at once (the same values span() and
    // step() reach row by row).
    struct Eight {
        __m256i q[3], r[3], d[3], dLess1[3], dq[3], dr[3];
        bool rise[3], fall[3], flat[3];
        __m256i width;
        // The spans of the eight rows: span()'s kLo and kHi of row y + j in lo[j], hi[j]; then
        // the rows eight on.
        __attribute__((target("avx2"), always_inline)) void spans(int32_t* lo, int32_t* hi) {
            const __m256i zero = _mm256_setzero_si256();
            __m256i l = zero, h = width;
            for (int e = 0; e < 3; ++e) {
                if (rise[e])
                    l = _mm256_max_epi32(l, _mm256_sub_epi32(zero, q[e]));
                else if (fall[e])
                    h = _mm256_min_epi32(h, q[e]);
                else if (flat[e])
                    h = _mm256_min_epi32(h, _mm256_or_si256(_mm256_srai_epi32(q[e], 31),
                                                            _mm256_set1_epi32(INT32_MAX)));
                q[e] = _mm256_add_epi32(q[e], dq[e]);
                r[e] = _mm256_add_epi32(r[e], dr[e]);
                const __m256i carry = _mm256_cmpgt_epi32(r[e], dLess1[e]);
                r[e] = _mm256_sub_epi32(r[e], _mm256_and_si256(carry, d[e]));
                q[e] = _mm256_sub_epi32(q[e], carry);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(lo), l);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(hi), h);
        }
    };
    // Eight's state at this row; false when eight rows' steps do not fit 32 bits.
    __attribute__((target("avx2"), always_inline)) bool eight(Eight& out) const {
        // The quotients and remainders of the eight rows, a row of edges each.
        alignas(32) int32_t q[8][4], r[8][4];
        RowSpans32 at = *this;
        for (int j = 0; j < 8; ++j, at.step()) {
            _mm_store_si128(reinterpret_cast<__m128i*>(q[j]), at.q_);
            _mm_store_si128(reinterpret_cast<__m128i*>(r[j]), at.r_);
        }
        // Edge e's lanes of the eight rows, in row order.
        auto edges = [](const int32_t(&v)[8][4], __m256i(&to)[3])
            __attribute__((target("avx2"), always_inline)) {
            auto two = [&](int j) __attribute__((target("avx2"), always_inline)) {
                return _mm256_load_si256(reinterpret_cast<const __m256i*>(v[j]));
            };
            const __m256i a = two(0), b = two(2), c = two(4), d = two(6);
            // Rows 0, 2, 4, 6 in the low half, 1, 3, 5, 7 in the high one.
            const __m256i lo0 = _mm256_unpacklo_epi32(a, b), hi0 = _mm256_unpackhi_epi32(a, b);
            const __m256i lo1 = _mm256_unpacklo_epi32(c, d), hi1 = _mm256_unpackhi_epi32(c, d);
            const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
            to[0] = _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(lo0, lo1), order);
            to[1] = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(lo0, lo1), order);
            to[2] = _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(hi0, hi1), order);
        };
        edges(q, out.q);
        edges(r, out.r);
        for (int e = 0; e < 3; ++e) {
            const int32_t d = lane(d_, e), dq = lane(dq_, e), dr = lane(dr_, e);
            // Eight rows' step: the quotient and remainder of 8 dy by d.
            const int64_t dy8 = 8 * (int64_t(dq) * d + dr);
            const int64_t q8 = floorDiv(dy8, d);
            if (q8 < INT32_MIN || q8 > INT32_MAX)
                return false;
            out.d[e] = _mm256_set1_epi32(d);
            out.dLess1[e] = _mm256_set1_epi32(d - 1);
            out.dq[e] = _mm256_set1_epi32(int32_t(q8));
            out.dr[e] = _mm256_set1_epi32(int32_t(dy8 - q8 * d));
            out.rise[e] = lane(rise_, e) != 0;
            out.fall[e] = lane(fall_, e) != 0;
            out.flat[e] = lane(flat_, e) != 0;
        }
        out.width = _mm256_broadcastd_epi32(width_);
        return true;
    }

  private:
    __attribute__((target("avx2"), always_inline)) static int32_t lane(__m128i v, int e) {
        alignas(16) int32_t a[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
        return a[e];
    }
    static constexpr int64_t kLimit = int64_t(1) << 29;
    __m128i q_, r_, d_, dLess1_, dq_, dr_, rise_, fall_, flat_, w_, dy_, width_;
};

// RowSpans32's spans and steps row by row, found eight rows at a time through its Eight.
struct EightSpans {
    RowSpans32::Eight eight;
    alignas(32) int32_t lo[8], hi[8];
    int at = 0;  // the row's lane
    __attribute__((target("avx2"), always_inline)) bool span(int& kLo, int& kHi) {
        if (at == 0)
            eight.spans(lo, hi);
        kLo = lo[at];
        kHi = hi[at];
        return kLo <= kHi;
    }
    void step() { at = (at + 1) & 7; }
};

// The caller's row state moved on by the rows from y0 to y that a row kernel stepped past.
inline void stepRows(const TriangleSpans& t, int y0, int y, int64_t (&row)[3], RowSpans& spans) {
    for (; y0 < y; ++y0) {
        for (int e = 0; e < 3; ++e)
            row[e] += t.dy[e];
        spans.step();
    }
}

#if defined(GE_HAVE_AVX2_ROWS)
// What the eight-pixel finish of fastTriangle needs of a triangle: the vertices' values and
// the tests and stores of the setup.
struct Span8 {
    float invArea;
    float z[3], w[3], u[3], v[3], r[3], g[3], b[3], a[3];
    uint32_t colour;   // every pixel's colour word, unless the colour is interpolated
    bool interpolate;  // colours interpolated per pixel
    // Of an interpolated colour: the channels (bit i of `known`, byte i) of one whole byte at
    // every vertex, which every pixel gets (see sameColour); green and blue with red's three
    // values, which get red's bytes.
    uint32_t knownWord;
    int known;
    bool greenAsRed, blueAsRed;
    bool white;  // every pixel's colour is opaque white
    const host::PreparedTexture::Level* level;
    uint32_t texelCount;  // the level's texels
    int widthShift;
    int depthFunc, minZ, maxZ;
    bool depthWrite, modulate, texAlpha, alphaTest;
    int alphaFunc, alphaMask, alphaRef;
    int fbBpp;
    host::PixelFormat fbFormat;
    int rowEnd;  // the pixels every row's memory holds in both buffers
    // Of a dithered row: the row's dither bytes from pixel 0 on (see write8x16), else null.
    const uint32_t* ditherRow;
};

// compare() of eight lane pairs, as Compare4 gives four.
__attribute__((target("avx2"), always_inline)) inline __m256i compare8(int func, __m256i a,
                                                                       __m256i b) {
    static constexpr uint8_t kLanes[8] = {0, 0, 1, 1, 2, 3, 4, 5};
    static constexpr bool kInvert[8] = {false, true, false, true, false, false, false, false};
    const int lanes = kLanes[func & 7];
    __m256i m = _mm256_setzero_si256();
    if (lanes & 1)
        m = _mm256_or_si256(m, _mm256_cmpeq_epi32(a, b));
    if (lanes & 2)
        m = _mm256_or_si256(m, _mm256_cmpgt_epi32(b, a));
    if (lanes & 4)
        m = _mm256_or_si256(m, _mm256_cmpgt_epi32(a, b));
    return kInvert[func & 7] ? _mm256_xor_si256(m, _mm256_set1_epi32(-1)) : m;
}

// v, which the compiler no longer sees as a constant: kept in a register or on the stack over
// a kernel's loop instead of rebuilt from a general register at each use.
__attribute__((target("avx2"), always_inline)) inline __m256i kept8(__m256i v) {
    asm("" : "+x"(v));
    return v;
}

// The constants of the eight-lane spans (kept8), set up once for a kernel's spans.
struct Consts8 {
    __m256i seven, signBit, within15, within16;  // pick16's and allBelow's
    __m256i half, full, by255;                   // the modulate's and blendLanes8's
    __m256i alphaByte;                           // 0xff000000 in each lane
    __attribute__((target("avx2"), always_inline)) Consts8()
        : seven(kept8(_mm256_set1_epi32(7))),
          signBit(kept8(_mm256_set1_epi32(INT32_MIN))),
          within15(kept8(_mm256_set1_epi32(INT32_MIN + 14))),
          within16(kept8(_mm256_set1_epi32(INT32_MIN + 15))),
          half(kept8(_mm256_set1_epi16(128))),
          full(kept8(_mm256_set1_epi16(255))),
          by255(kept8(_mm256_set1_epi16(int16_t(0x8081)))),
          alphaByte(kept8(_mm256_set1_epi32(int(0xff000000u)))) {}
};

// An axis of a level in eight lanes, set up once for a kernel's spans: its size, its last
// texel, whether it clamps, and the constants of its texel indices.
struct Axis8 {
    __m256 size;
    __m256i last;
    bool clamp;
    __m256i nearBias, linearBack, weightMask, one, limit;
    __m256 absMask, far, low, high, by256;  // fixedLanes8's
};
__attribute__((target("avx2"), always_inline)) inline Axis8 axis8(
    const host::PreparedTexture::Level& level, bool vAxis) {
    const uint32_t size = vAxis ? level.height : level.width;
    return {_mm256_set1_ps(float(size)),
            _mm256_set1_epi32(int(size - 1)),
            (vAxis ? level.wrapV : level.wrapU) == host::TextureWrap::Clamp,
            kept8(_mm256_set1_epi32(host::texel::kNearestBias)),
            kept8(_mm256_set1_epi32(host::texel::kLinearBack)),
            kept8(_mm256_set1_epi32(host::texel::kLinearWeightMask)),
            kept8(_mm256_set1_epi32(1)),
            kept8(_mm256_set1_epi32(511)),
            _mm256_castsi256_ps(kept8(_mm256_set1_epi32(0x7fffffff))),
            _mm256_castsi256_ps(kept8(_mm256_castps_si256(_mm256_set1_ps(1e7f)))),
            _mm256_castsi256_ps(kept8(_mm256_castps_si256(_mm256_set1_ps(-4194304.0f)))),
            _mm256_castsi256_ps(kept8(_mm256_castps_si256(_mm256_set1_ps(4194304.0f)))),
            _mm256_castsi256_ps(kept8(_mm256_castps_si256(_mm256_set1_ps(256.0f))))};
}

// The coordinates of eight lanes along an axis in 1/256 texel, as axisLanes4 takes them.
__attribute__((target("avx2"), always_inline)) inline __m256i fixedLanes8(const Axis8& axis,
                                                                          __m256 t) {
    t = _mm256_and_ps(t, _mm256_cmp_ps(_mm256_and_ps(t, axis.absMask), axis.far, _CMP_LT_OQ));
    __m256 scaled = _mm256_mul_ps(t, axis.size);
    scaled = _mm256_min_ps(_mm256_max_ps(scaled, axis.low), axis.high);
    const __m256 f = _mm256_mul_ps(scaled, axis.by256);
    const __m256i fixed = _mm256_cvttps_epi32(f);
    return _mm256_add_epi32(
        fixed, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(fixed), f, _CMP_GT_OQ)));
}

// Texel columns (or rows) c of eight lanes wrapped or clamped into an axis, and limited.
__attribute__((target("avx2"), always_inline)) inline __m256i wrapLanes8(const Axis8& axis,
                                                                         __m256i c) {
    if (axis.clamp)
        c = _mm256_min_epi32(_mm256_max_epi32(c, _mm256_setzero_si256()), axis.last);
    else
        c = _mm256_and_si256(c, axis.last);
    return _mm256_min_epi32(c, axis.limit);
}

// The nearest texel indices of eight coordinates along one axis, as axisLanes4 gives four.
__attribute__((target("avx2"), always_inline)) inline __m256i nearestLanes8(const Axis8& axis,
                                                                            __m256 t) {
    return wrapLanes8(axis,
                      _mm256_srai_epi32(_mm256_add_epi32(fixedLanes8(axis, t), axis.nearBias), 8));
}

// The linear texel pair i0, i1 of eight coordinates along one axis and the weight of i1, as
// axisLanes4 gives four.
__attribute__((target("avx2"), always_inline)) inline void linearLanes8(const Axis8& axis, __m256 t,
                                                                        __m256i& i0, __m256i& i1,
                                                                        __m256i& frac) {
    const __m256i g = _mm256_sub_epi32(fixedLanes8(axis, t), axis.linearBack);
    const __m256i c = _mm256_srai_epi32(g, 8);
    frac = _mm256_and_si256(g, axis.weightMask);
    i0 = wrapLanes8(axis, c);
    i1 = wrapLanes8(axis, _mm256_add_epi32(c, axis.one));
}

// The words of the sixteen at lo (the first eight) and hi at eight indices 0 to 15.
__attribute__((target("avx2"), always_inline)) inline __m256i pick16(__m256i lo, __m256i hi,
                                                                     __m256i index,
                                                                     const Consts8& c) {
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lo, index),
                              _mm256_permutevar8x32_epi32(hi, index),
                              _mm256_cmpgt_epi32(index, c.seven));
}

// Whether each of eight indices from `base` lies below a limit: `within`, INT32_MIN + the
// limit - 1 in each lane.
__attribute__((target("avx2"), always_inline)) inline bool allBelow(__m256i index, int base,
                                                                    __m256i within,
                                                                    const Consts8& c) {
    const __m256i near = _mm256_sub_epi32(index, _mm256_set1_epi32(base));
    return _mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_xor_si256(near, c.signBit), within)) == 0;
}

// The texel words at eight indices into `count` texels: texels side by side in a row (one to
// a pixel) come in one load, texels within sixteen of the first or the last lane's in two
// loads and their lanes picked, others are gathered.
__attribute__((target("avx2"), always_inline)) inline __m256i texels8(const int* texels,
                                                                      __m256i index, uint32_t count,
                                                                      const Consts8& c) {
    const int first = _mm256_cvtsi256_si32(index);
    const __m256i run =
        _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(index, run)) == -1)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first));
    const int last = _mm256_extract_epi32(index, 7);
    const int base = std::min(first, last);
    if (uint32_t(base) + 16 <= count && allBelow(index, base, c.within16, c)) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + base));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + base + 8));
        return pick16(lo, hi, _mm256_sub_epi32(index, _mm256_set1_epi32(base)), c);
    }
    return _mm256_i32gather_epi32(texels, index, 4);
}

// Bytes `shift` and shift + 16 of eight bilinear texel quads c00, c10 (first row), c01, c11, in
// 16-bit lanes: ((16 - b) * ((16 - a) * c00 + a * c10) + b * ((16 - a) * c01 + a * c11)) >> 8,
// with na = 16 - a and nb = 16 - b; every step fits 16 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i bilinearBytes8(
    __m256i c00, __m256i c10, __m256i c01, __m256i c11, int shift, __m256i na, __m256i a,
    __m256i nb, __m256i b) {
    const __m256i bytes = _mm256_set1_epi32(0x00ff00ff);
    auto part = [&](__m256i c) __attribute__((target("avx2"), always_inline)) {
        return _mm256_and_si256(_mm256_srli_epi32(c, shift), bytes);
    };
    const __m256i r0 =
        _mm256_add_epi16(_mm256_mullo_epi16(part(c00), na), _mm256_mullo_epi16(part(c10), a));
    const __m256i r1 =
        _mm256_add_epi16(_mm256_mullo_epi16(part(c01), na), _mm256_mullo_epi16(part(c11), a));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(r0, nb), _mm256_mullo_epi16(r1, b)), 8);
}

// Level::at() of eight linear texel quads by the weights fu, fv of their second column and
// row: those are whole sixteenths (16 * a, 16 * b), so bilinearMix's
// ((256 - fv) * ((256 - fu) * c00 + fu * c10) + fv * (...)) >> 16 is bilinearBytes8's sum >> 8.
__attribute__((target("avx2"), always_inline)) inline __m256i bilinear8(__m256i c00, __m256i c10,
                                                                        __m256i c01, __m256i c11,
                                                                        __m256i fu, __m256i fv) {
    static_assert(host::texel::kLinearWeightMask == 0xF0);
    const __m256i pairs = _mm256_set1_epi32(0x10001), sixteen = _mm256_set1_epi16(16);
    const __m256i a = _mm256_mullo_epi32(_mm256_srli_epi32(fu, 4), pairs);
    const __m256i b = _mm256_mullo_epi32(_mm256_srli_epi32(fv, 4), pairs);
    const __m256i na = _mm256_sub_epi16(sixteen, a), nb = _mm256_sub_epi16(sixteen, b);
    return _mm256_or_si256(
        bilinearBytes8(c00, c10, c01, c11, 0, na, a, nb, b),
        _mm256_slli_epi32(bilinearBytes8(c00, c10, c01, c11, 8, na, a, nb, b), 8));
}

// Eight fragment colour words `col` after the modulate or replace by eight texel words, as
// the four-lane finish gives them; `white`: every colour word is opaque white.
// `half`: 128 in each 16-bit lane; `alphaByte`: 0xff000000 in each lane.
__attribute__((target("avx2"), always_inline)) inline __m256i textured8(__m256i tex, __m256i col,
                                                                        bool modulate, bool white,
                                                                        bool texAlpha, __m256i half,
                                                                        __m256i alphaByte) {
    if (modulate && white)  // the modulate by 255 gives each texel byte back
        return texAlpha ? tex : _mm256_or_si256(tex, alphaByte);
    if (modulate) {
        // modulateLanes() in each half.
        const __m256i zero = _mm256_setzero_si256();
        auto mul = [&](__m256i a, __m256i b) __attribute__((target("avx2"), always_inline)) {
            const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), half);
            return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
        };
        const __m256i r = _mm256_packus_epi16(
            mul(_mm256_unpacklo_epi8(tex, zero), _mm256_unpacklo_epi8(col, zero)),
            mul(_mm256_unpackhi_epi8(tex, zero), _mm256_unpackhi_epi8(col, zero)));
        return texAlpha ? r : _mm256_blendv_epi8(r, col, alphaByte);
    }
    return texAlpha ? tex : _mm256_blendv_epi8(tex, col, alphaByte);
}
__attribute__((target("avx2"), always_inline)) inline __m256i textured8(__m256i tex, __m256i col,
                                                                        bool modulate, bool white,
                                                                        bool texAlpha) {
    return textured8(tex, col, modulate, white, texAlpha, _mm256_set1_epi16(128),
                     _mm256_set1_epi32(int(0xff000000u)));
}

// A vertex value of the three vertices, in eight lanes each.
struct Vertex8 {
    __m256 v0, v1, v2;
};
__attribute__((target("avx2"), always_inline)) inline Vertex8 vertex8(const float (&v)[3]) {
    return {_mm256_set1_ps(v[0]), _mm256_set1_ps(v[1]), _mm256_set1_ps(v[2])};
}
// The weighted sum of three vertex values in eight lanes, in fastTriangle's order.
__attribute__((target("avx2"), always_inline)) inline __m256 lerp8(__m256 p0, __m256 p1, __m256 p2,
                                                                   const Vertex8& v) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(p0, v.v0), _mm256_mul_ps(p1, v.v1)),
                         _mm256_mul_ps(p2, v.v2));
}
// toByte of each lane.
__attribute__((target("avx2"), always_inline)) inline __m256i byteOf8(__m256 v) {
    const __m256i r = _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
    const __m256 pos = _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 high = _mm256_cmp_ps(v, _mm256_set1_ps(255.0f), _CMP_GE_OQ);
    const __m256i in = _mm256_and_si256(r, _mm256_castps_si256(pos));
    return _mm256_blendv_epi8(in, _mm256_set1_epi32(255), _mm256_castps_si256(high));
}

// blendLanes() of eight colour words c over eight d.
__attribute__((target("avx2"), always_inline)) inline __m256i blendLanes8(__m256i c, __m256i d,
                                                                          const Consts8& k) {
    const __m256i zero = _mm256_setzero_si256(), full = k.full, by255 = k.by255;
    const __m256i cLo = _mm256_unpacklo_epi8(c, zero), cHi = _mm256_unpackhi_epi8(c, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(cLo, 0xff), 0xff);
    const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(cHi, 0xff), 0xff);
    const __m256i xLo = _mm256_add_epi16(_mm256_mullo_epi16(cLo, aLo),
                                         _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo)));
    const __m256i xHi = _mm256_add_epi16(_mm256_mullo_epi16(cHi, aHi),
                                         _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi)));
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(xLo, by255), 7),
                               _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, by255), 7));
}

// The channel masks of a 16-bit frame buffer format in eight lanes (kept8), set up once for a
// kernel's spans: red, green and blue at bit 0 and in place, and the alpha bits.
struct Masks16 {
    __m256i r, g, b, gAt, bAt, alpha;
};
template <host::PixelFormat F>
__attribute__((target("avx2"), always_inline)) inline Masks16 masks16() {
    using L = Format16<F>;
    return {kept8(_mm256_set1_epi32((1 << L::kR) - 1)),
            kept8(_mm256_set1_epi32((1 << L::kG) - 1)),
            kept8(_mm256_set1_epi32((1 << L::kB) - 1)),
            kept8(_mm256_set1_epi32(((1 << L::kG) - 1) << L::kGShift)),
            kept8(_mm256_set1_epi32(((1 << L::kB) - 1) << L::kBShift)),
            kept8(_mm256_set1_epi32(int(L::kAlphaBits)))};
}
__attribute__((target("avx2"), always_inline)) inline Masks16 masks16(host::PixelFormat f) {
    using host::PixelFormat;
    return f == PixelFormat::P5650   ? masks16<PixelFormat::P5650>()
           : f == PixelFormat::P5551 ? masks16<PixelFormat::P5551>()
                                     : masks16<PixelFormat::P4444>();
}

// The colour bits of eight 16-bit pixels of colour words c (the format's masks `mk`), in the
// low half of each lane: the channels truncated, the alpha (stencil) bits 0.
template <host::PixelFormat F>
__attribute__((target("avx2"), always_inline)) inline __m256i colourBits8x16(__m256i c,
                                                                             const Masks16& mk) {
    using L = Format16<F>;
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(c, 8 - L::kR), mk.r),
                        _mm256_and_si256(_mm256_srli_epi32(c, 16 - L::kG - L::kGShift), mk.gAt)),
        _mm256_and_si256(_mm256_srli_epi32(c, 24 - L::kB - L::kBShift), mk.bAt));
}

// write4x16() of eight pixels (the format's masks `mk`); with `dither` (the bytes to add, then
// 12 words on those to take away), each blended colour byte dithered first as
// write4x16Dithered() dithers it.
template <host::PixelFormat F, bool AlphaBlend>
__attribute__((target("avx2"), always_inline)) inline void write8x16(uint8_t* fb, __m256i c,
                                                                     __m256i m,
                                                                     const uint32_t* dither,
                                                                     const Masks16& mk,
                                                                     const Consts8& k) {
    using L = Format16<F>;
    const __m256i d = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fb)));
    if constexpr (AlphaBlend) {
        // The buffer's channels with zero low bits, as colour words.
        const __m256i r = _mm256_slli_epi32(_mm256_and_si256(d, mk.r), 8 - L::kR);
        const __m256i g =
            _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(d, L::kGShift), mk.g), 16 - L::kG);
        const __m256i b =
            _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(d, L::kBShift), mk.b), 24 - L::kB);
        c = blendLanes8(c, _mm256_or_si256(_mm256_or_si256(r, g), b), k);
    }
    if (dither)
        c = _mm256_subs_epu8(
            _mm256_adds_epu8(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dither))),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dither + 12)));
    const __m256i out = _mm256_or_si256(colourBits8x16<F>(c, mk), _mm256_and_si256(d, mk.alpha));
    const __m256i chosen = _mm256_blendv_epi8(d, out, m);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(chosen, chosen), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fb), _mm256_castsi256_si128(packed));
}

// Eight colour words over eight pixels at p in the lanes of m, blended by their alpha or
// written, as fastTriangle's finish stores them: write4x32() of each half, write4x16() in
// eight lanes.
template <bool AlphaBlend>
__attribute__((target("avx2"), always_inline)) inline void store8(const Span8& k, uint8_t* fbRow,
                                                                  const uint32_t* ditherRow, int x,
                                                                  __m256i col, __m256i m,
                                                                  const Masks16& mk,
                                                                  const Consts8& c) {
    using host::PixelFormat;
    uint8_t* p = fbRow + size_t(x) * size_t(k.fbBpp);
    const uint32_t* dither = ditherRow ? ditherRow + (x & 3) : nullptr;
    if (k.fbBpp == 4) {
        // write4x32() of each half: the colour bytes of the lanes in m, the alpha bytes kept.
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i r = AlphaBlend ? blendLanes8(col, d, c) : col;
        const __m256i keep = c.alphaByte;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                            _mm256_blendv_epi8(d, r, _mm256_andnot_si256(keep, m)));
    } else if (k.fbFormat == PixelFormat::P5650) {
        write8x16<PixelFormat::P5650, AlphaBlend>(p, col, m, dither, mk, c);
    } else if (k.fbFormat == PixelFormat::P5551) {
        write8x16<PixelFormat::P5551, AlphaBlend>(p, col, m, dither, mk, c);
    } else {
        write8x16<PixelFormat::P4444, AlphaBlend>(p, col, m, dither, mk, c);
    }
}

// A span of fastTriangle's pixels x .. x1 in a row: its edge functions w at x, the row's
// buffers and dither bytes (k.ditherRow's, or null).
struct Row8 {
    uint8_t* fbRow;
    uint16_t* zRow;
    const uint32_t* ditherRow;
    int x, x1;
    __m128i w;  // lanes 0 to 2, 32 bits of each
};

// spans8's forms for opaqueRgb32 and whiteTexels32 spans (not frame buffer formats).
constexpr int kOpaqueRgb32 = 16, kWhiteTexels32 = 17;

// fastTriangle's pixels of each span next(row) gives (while it returns true), from row.x on
// while eight remain up to row.x1, eight at a time, with the edge functions stepping by dx;
// the same expressions in eight lanes as its four-lane loop. Leaves in row.x the first pixel
// left of the last span (past its x1 when none is). The kernel's constants are set up once.
// ZFunc: the depth function when every row has a depth row (-1: k.depthFunc, rows with or
// without one); Grey: the colour is interpolated with a known alpha, green and blue as red;
// Fixed16: a 16-bit format whose spans are of the fixed form (see fixedForm8), kOpaqueRgb32
// or kWhiteTexels32 for spans of those forms, else none.
template <bool Persp, bool Flat, int Tex, bool AlphaBlend, int ZFunc, bool Grey, int Fixed16,
          class Next>
__attribute__((target("avx2,popcnt"), always_inline)) inline void spans8(const Span8& k,
                                                                         Next&& next, Row8& row,
                                                                         const int64_t (&dx)[3],
                                                                         uint64_t& drawn) {
    const __m256 invArea = _mm256_set1_ps(k.invArea), zero = _mm256_setzero_ps();
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i iotaDx[3], step[3];
    for (int i = 0; i < 3; ++i) {
        iotaDx[i] = _mm256_mullo_epi32(iota, _mm256_set1_epi32(int32_t(dx[i])));
        step[i] = _mm256_set1_epi32(int32_t(8 * dx[i]));
    }
    const __m256i minZ = _mm256_set1_epi32(k.minZ), maxZ = _mm256_set1_epi32(k.maxZ);
    const __m256i alphaMask = _mm256_set1_epi32(k.alphaMask),
                  alphaRef = _mm256_set1_epi32(k.alphaRef);
    const __m256i widthShift = _mm256_set1_epi32(k.widthShift);
    const Consts8 consts;
    const __m256i alphaByte = consts.alphaByte;
    // The vertices' depths, coordinates and weights out of the loop (its stores may alias k);
    // their colours, when interpolated, in it, where they leave the registers to the rest.
    const Vertex8 vz = vertex8(k.z), vu = vertex8(k.u), vv = vertex8(k.v);
    const __m256 w0 = _mm256_set1_ps(k.w[0]), w1 = _mm256_set1_ps(k.w[1]),
                 w2 = _mm256_set1_ps(k.w[2]);
    constexpr bool kRgb32 = Fixed16 == kOpaqueRgb32, kWhite32 = Fixed16 == kWhiteTexels32;
    constexpr bool kFixed = Fixed16 >= 0 && !kRgb32 && !kWhite32;
    constexpr host::PixelFormat kFixedFormat = host::PixelFormat(kFixed ? Fixed16 : 0);
    const Masks16 masks = kFixed ? masks16<kFixedFormat>() : masks16(k.fbFormat);
    Axis8 axisU{}, axisV{};
    if constexpr (Tex != 0) {
        axisU = axis8(*k.level, false);
        axisV = axis8(*k.level, true);
        if constexpr (kFixed || kWhite32)
            axisU.clamp = axisV.clamp = false;
    }
    while (next(row)) {
        uint8_t* const fbRow = row.fbRow;
        uint16_t* const zRow = row.zRow;
        const uint32_t* const ditherRow = row.ditherRow;
        const int x1 = row.x1;
        int x = row.x;
        __m256i e[3] = {_mm256_broadcastd_epi32(row.w),
                        _mm256_broadcastd_epi32(_mm_shuffle_epi32(row.w, 0x55)),
                        _mm256_broadcastd_epi32(_mm_shuffle_epi32(row.w, 0xaa))};
        for (int i = 0; i < 3; ++i)
            e[i] = _mm256_add_epi32(e[i], iotaDx[i]);
        for (;; x += 8) {
            // The last pixels, fewer than eight, in lanes of their own when the rows' memory
            // holds all eight: the others keep their bytes.
            const int left = x1 - x + 1;
            if (left <= 0 || (left < 8 && x + 8 > k.rowEnd))
                break;
            const __m256i live = left < 8 ? _mm256_cmpgt_epi32(_mm256_set1_epi32(left), iota)
                                          : _mm256_set1_epi32(-1);
            const __m256 l0 = _mm256_mul_ps(_mm256_cvtepi32_ps(e[0]), invArea),
                         l1 = _mm256_mul_ps(_mm256_cvtepi32_ps(e[1]), invArea),
                         l2 = _mm256_mul_ps(_mm256_cvtepi32_ps(e[2]), invArea);
            for (int i = 0; i < 3; ++i)
                e[i] = _mm256_add_epi32(e[i], step[i]);
            // toDepth of each lane.
            const __m256 zf = lerp8(l0, l1, l2, vz);
            const __m256i zi = _mm256_and_si256(
                _mm256_cvttps_epi32(zf), _mm256_castps_si256(_mm256_cmp_ps(zf, zero, _CMP_GT_OQ)));
            const __m256i zv = _mm256_blendv_epi8(
                zi, _mm256_set1_epi32(65535),
                _mm256_castps_si256(_mm256_cmp_ps(zf, _mm256_set1_ps(65535.0f), _CMP_GE_OQ)));
            __m256i m = live;
            if constexpr (Persp)
                m = _mm256_andnot_si256(
                    _mm256_or_si256(_mm256_cmpgt_epi32(minZ, zv), _mm256_cmpgt_epi32(zv, maxZ)), m);
            __m256i old = _mm256_setzero_si256();
            if (ZFunc >= 0 || zRow) {
                old = _mm256_cvtepu16_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + x)));
                if constexpr (ZFunc == 7)  // z >= old: not old > z
                    m = _mm256_andnot_si256(_mm256_cmpgt_epi32(old, zv), m);
                else
                    m = _mm256_and_si256(m, compare8(ZFunc >= 0 ? ZFunc : k.depthFunc, zv, old));
            }
            if (_mm256_testz_si256(m, m))
                continue;
            __m256 p0 = l0, p1 = l1, p2 = l2;
            if constexpr (Persp) {
                p0 = _mm256_mul_ps(p0, w0);
                p1 = _mm256_mul_ps(p1, w1);
                p2 = _mm256_mul_ps(p2, w2);
                const __m256 sum = _mm256_add_ps(_mm256_add_ps(p0, p1), p2);
                const __m256 nonZero = _mm256_cmp_ps(sum, zero, _CMP_NEQ_UQ);
                const __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), sum);
                p0 = _mm256_blendv_ps(p0, _mm256_mul_ps(p0, inv), nonZero);
                p1 = _mm256_blendv_ps(p1, _mm256_mul_ps(p1, inv), nonZero);
                p2 = _mm256_blendv_ps(p2, _mm256_mul_ps(p2, inv), nonZero);
            }
            __m256i col = _mm256_set1_epi32(int(k.colour));
            if constexpr (kRgb32) {
                auto channel = [&](const float(&v)[3])
                    __attribute__((target("avx2"), always_inline)) {
                    return byteOf8(lerp8(p0, p1, p2, vertex8(v)));
                };
                col = _mm256_or_si256(_mm256_or_si256(alphaByte, channel(k.r)),
                                      _mm256_or_si256(_mm256_slli_epi32(channel(k.g), 8),
                                                      _mm256_slli_epi32(channel(k.b), 16)));
            } else if constexpr (Grey) {
                const __m256i red = byteOf8(lerp8(p0, p1, p2, vertex8(k.r)));
                col =
                    _mm256_or_si256(_mm256_set1_epi32(int(k.knownWord)),
                                    _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(red, 8)),
                                                    _mm256_slli_epi32(red, 16)));
            } else if (!Flat && k.interpolate) {
                auto channel = [&](const float(&v)[3])
                    __attribute__((target("avx2"), always_inline)) {
                    return byteOf8(lerp8(p0, p1, p2, vertex8(v)));
                };
                col = _mm256_set1_epi32(int(k.knownWord));
                __m256i red = _mm256_setzero_si256();
                if (!(k.known & 1)) {
                    red = channel(k.r);
                    col = _mm256_or_si256(col, red);
                }
                if (!(k.known & 2))
                    col = _mm256_or_si256(col,
                                          _mm256_slli_epi32(k.greenAsRed ? red : channel(k.g), 8));
                if (!(k.known & 4))
                    col = _mm256_or_si256(col,
                                          _mm256_slli_epi32(k.blueAsRed ? red : channel(k.b), 16));
                if (!(k.known & 8))
                    col = _mm256_or_si256(col, _mm256_slli_epi32(channel(k.a), 24));
            }
            if constexpr (Tex != 0) {
                const auto* texels = reinterpret_cast<const int*>(k.level->texels);
                const __m256 uf = lerp8(p0, p1, p2, vu), vf = lerp8(p0, p1, p2, vv);
                __m256i tex;
                if constexpr (Tex == 1) {
                    const __m256i iu = nearestLanes8(axisU, uf);
                    const __m256i iv = nearestLanes8(axisV, vf);
                    const __m256i at = _mm256_add_epi32(_mm256_sllv_epi32(iv, widthShift), iu);
                    if constexpr (kFixed)
                        tex = _mm256_i32gather_epi32(texels, at, 4);
                    else
                        tex = texels8(texels, at, k.texelCount, consts);
                } else {
                    __m256i u0, u1, fu, v0, v1, fv;
                    linearLanes8(axisU, uf, u0, u1, fu);
                    linearLanes8(axisV, vf, v0, v1, fv);
                    const __m256i row0 = _mm256_sllv_epi32(v0, widthShift),
                                  row1 = _mm256_sllv_epi32(v1, widthShift);
                    const __m256i i00 = _mm256_add_epi32(row0, u0), one = _mm256_set1_epi32(1);
                    // Away from the level's edges each lane's second column and row follow its
                    // first: when every first texel lies within fifteen of the first or the last
                    // lane's, the four come from two windows of sixteen texels, one a row.
                    const int first = _mm256_cvtsi256_si32(i00);
                    const int base = std::min(first, _mm256_extract_epi32(i00, 7));
                    const bool follow =
                        _mm256_movemask_epi8(_mm256_and_si256(
                            _mm256_cmpeq_epi32(u1, _mm256_add_epi32(u0, one)),
                            _mm256_cmpeq_epi32(v1, _mm256_add_epi32(v0, one)))) == -1;
                    if (follow && uint32_t(base) + k.level->width + 16 <= k.texelCount &&
                        allBelow(i00, base, consts.within15, consts)) {
                        const int* r0 = texels + base;
                        const int* r1 = r0 + k.level->width;
                        const __m256i lo0 =
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0)),
                                      hi0 = _mm256_loadu_si256(
                                          reinterpret_cast<const __m256i*>(r0 + 8)),
                                      lo1 =
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1)),
                                      hi1 = _mm256_loadu_si256(
                                          reinterpret_cast<const __m256i*>(r1 + 8));
                        const __m256i near = _mm256_sub_epi32(i00, _mm256_set1_epi32(base)),
                                      next = _mm256_add_epi32(near, one);
                        tex = bilinear8(
                            pick16(lo0, hi0, near, consts), pick16(lo0, hi0, next, consts),
                            pick16(lo1, hi1, near, consts), pick16(lo1, hi1, next, consts), fu, fv);
                    } else {
                        tex = bilinear8(
                            texels8(texels, i00, k.texelCount, consts),
                            texels8(texels, _mm256_add_epi32(row0, u1), k.texelCount, consts),
                            texels8(texels, _mm256_add_epi32(row1, u0), k.texelCount, consts),
                            texels8(texels, _mm256_add_epi32(row1, u1), k.texelCount, consts), fu,
                            fv);
                    }
                }
                if constexpr (kFixed)
                    col = textured8(tex, col, true, false, true, consts.half, alphaByte);
                else if constexpr (kWhite32)
                    col = tex;
                else
                    col = textured8(tex, col, k.modulate, k.white, k.texAlpha, consts.half,
                                    alphaByte);
            }
            if (!kFixed && !kRgb32 && !kWhite32 && k.alphaTest)
                m = _mm256_and_si256(
                    m, compare8(k.alphaFunc,
                                _mm256_and_si256(_mm256_srli_epi32(col, 24), alphaMask), alphaRef));
            const int pass = _mm256_movemask_ps(_mm256_castsi256_ps(m));
            if (pass == 0)
                continue;
            if (!kFixed && (ZFunc >= 0 || zRow) && k.depthWrite) {
                const __m256i nz = _mm256_blendv_epi8(old, zv, m);
                const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(nz, nz), 0x08);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(zRow + x),
                                 _mm256_castsi256_si128(packed));
            }
            drawn += uint64_t(__builtin_popcount(unsigned(pass)));
            if constexpr (kFixed && !AlphaBlend) {
                write8x16<kFixedFormat, false>(fbRow + size_t(x) * 2, col, m, nullptr, masks,
                                               consts);
                continue;
            }
            if constexpr (kRgb32) {
                // store8's 32-bit store of opaque lanes: the colour bytes, the alpha bytes kept.
                auto* p = reinterpret_cast<__m256i*>(fbRow + size_t(x) * 4);
                _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), col,
                                                          _mm256_andnot_si256(alphaByte, m)));
                continue;
            }
            if constexpr (kWhite32) {
                // store8's 32-bit store, blended unless every lane is opaque.
                auto* p = reinterpret_cast<__m256i*>(fbRow + size_t(x) * 4);
                const __m256i d = _mm256_loadu_si256(p);
                const bool opaque =
                    _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(
                        _mm256_cmpeq_epi32(_mm256_and_si256(col, alphaByte), alphaByte), m))) == 0;
                const __m256i r = opaque ? col : blendLanes8(col, d, consts);
                _mm256_storeu_si256(p, _mm256_blendv_epi8(d, r, _mm256_andnot_si256(alphaByte, m)));
                continue;
            }
            // Lanes of alpha 255 blend to their own colour: without another alpha, a plain store.
            if (AlphaBlend &&
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(
                    _mm256_cmpeq_epi32(_mm256_and_si256(col, alphaByte), alphaByte), m))) == 0)
                store8<false>(k, fbRow, ditherRow, x, col, m, masks, consts);
            else
                store8<AlphaBlend>(k, fbRow, ditherRow, x, col, m, masks, consts);
        }
        row.x = x;
    }
}

// Whether the spans of k take spans8's opaque colour form (standard's match models): a 32-bit
// target, no texture or alpha test, red, green and blue interpolated apart under a known alpha
// of 255 (so that a blend gives each lane its own colour).
inline bool opaqueRgb32(const Span8& k) {
    return k.fbBpp == 4 && k.interpolate && k.known == 8 && k.knownWord >> 24 == 255 &&
           !k.greenAsRed && !k.blueAsRed && !k.alphaTest;
}

// Whether the spans of k take spans8's white texel form (standard's match pictures): a 32-bit
// target, texels wrapping on both axes modulated by opaque white (each texel's own word), no
// alpha test.
inline bool whiteTexels32(const Span8& k) {
    return k.fbBpp == 4 && k.white && k.modulate && k.texAlpha && !k.alphaTest &&
           k.level->wrapU != host::TextureWrap::Clamp && k.level->wrapV != host::TextureWrap::Clamp;
}

// Whether the spans of k take spans8's fixed form (tarn's close-up models): a 5551 target
// without dither, no alpha test or depth write, nearest texels wrapping on both axes
// modulated by a colour not white, with the texture's alpha. `dither`: a row is dithered.
inline bool fixedForm8(const Span8& k, bool dither) {
    return k.fbBpp == 2 && k.fbFormat == host::PixelFormat::P5551 && !dither && !k.alphaTest &&
           !k.depthWrite && k.modulate && !k.white && k.texAlpha &&
           k.level->wrapU != host::TextureWrap::Clamp && k.level->wrapV != host::TextureWrap::Clamp;
}

// spans8 in the form that fits the triangle: `depth`, every span has a depth row; `dither`,
// a span is dithered.
template <bool Persp, bool Flat, int Tex, bool AlphaBlend, class Next>
__attribute__((target("avx2,popcnt"), always_inline)) inline void spans8Of(const Span8& k,
                                                                           bool depth, bool dither,
                                                                           Next&& next, Row8& row,
                                                                           const int64_t (&dx)[3],
                                                                           uint64_t& drawn) {
    if (!depth || k.depthFunc != 7) {
        spans8<Persp, Flat, Tex, AlphaBlend, -1, false, -1>(k, next, row, dx, drawn);
    } else if (!Flat && k.interpolate && k.known == 8 && k.greenAsRed && k.blueAsRed) {
        if constexpr (Persp && Tex == 1 && !AlphaBlend) {
            if (fixedForm8(k, dither)) {
                spans8<Persp, Flat, Tex, AlphaBlend, 7, true, int(host::PixelFormat::P5551)>(
                    k, next, row, dx, drawn);
                return;
            }
        }
        spans8<Persp, Flat, Tex, AlphaBlend, 7, !Flat, -1>(k, next, row, dx, drawn);
    } else {
        if constexpr (Persp && !Flat && Tex == 0 && AlphaBlend) {
            if (opaqueRgb32(k)) {
                spans8<Persp, Flat, Tex, AlphaBlend, 7, false, kOpaqueRgb32>(k, next, row, dx,
                                                                             drawn);
                return;
            }
        }
        if constexpr (Persp && !Flat && Tex != 0 && AlphaBlend) {
            if (whiteTexels32(k)) {
                spans8<Persp, Flat, Tex, AlphaBlend, 7, false, kWhiteTexels32>(k, next, row, dx,
                                                                               drawn);
                return;
            }
        }
        spans8<Persp, Flat, Tex, AlphaBlend, 7, false, -1>(k, next, row, dx, drawn);
    }
}

// spans8 of the one span x .. x1; returns the first pixel left (past x1 when none is).
template <bool Persp, bool Flat, int Tex, bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) int fastSpan8(const Span8& k, uint8_t* fbRow, uint16_t* zRow,
                                                     int x, int x1, const int64_t (&w)[3],
                                                     const int64_t (&dx)[3], uint64_t& drawn) {
    Row8 row{fbRow, zRow, k.ditherRow,
             x,     x1,   _mm_setr_epi32(int32_t(w[0]), int32_t(w[1]), int32_t(w[2]), 0)};
    bool first = true;
    spans8Of<Persp, Flat, Tex, AlphaBlend>(
        k, zRow != nullptr, k.ditherRow != nullptr,
        [&](Row8&) __attribute__((always_inline)) {
            const bool more = first;
            first = false;
            return more;
        },
        row, dx, drawn);
    return row.x;
}

// The buffers of a triangle's rows for fastRows8.
struct Rows8 {
    const TriangleSpans* t = nullptr;
    uint8_t* fb = nullptr;
    size_t fbRowBytes = 0;
    uint16_t* zb = nullptr;  // null without a depth test
    size_t zbStride = 0;
    const uint32_t (*dither)[24] = nullptr;  // fastTriangle's dither rows, or null
};

// The rows from y on whose whole span span8 draws (those of one to three pixels too, in lanes
// of their own, where the row's memory holds eight), in one call: the set-up and the kernel's
// constants once for all of them, `row` and `spans` stepped past them. Returns the first row
// it leaves to the caller (t.maxY + 1 after the last).
template <bool Persp, bool Flat, int Tex, bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) int fastRows8(const Span8& k8, const Rows8& job, int y,
                                                     int64_t (&row)[3], RowSpans& spans,
                                                     uint64_t& drawn) {
    const TriangleSpans& t = *job.t;
    const int64_t dx[3] = {t.dx[0], t.dx[1], t.dx[2]};
    if (!RowSpans32::fits(t))
        return y;
    const __m128i dx32 = _mm_setr_epi32(int32_t(dx[0]), int32_t(dx[1]), int32_t(dx[2]), 0);
    RowSpans32 rows(t, row);
    const int y0 = y, minX = t.minX, maxY = t.maxY, rowEnd = k8.rowEnd;
    // The span of row y or of the first row after it with one, in r; false at a row left to
    // the caller or past the last.
    auto find = [&](Row8 & r) __attribute__((target("avx2"), always_inline)) {
        for (; y <= maxY; ++y, rows.step()) {
            int kLo, kHi;
            if (!rows.span(kLo, kHi))
                continue;
            const int x0 = minX + kLo, n = kHi - kLo + 1;
            if ((n & 7) != 0 && x0 + (n & ~7) + 8 > rowEnd)
                return false;
            r.x = x0;
            r.x1 = x0 + n - 1;
            r.w = rows.w(kLo, dx32);
            r.ditherRow = job.dither ? job.dither[y & 3] : nullptr;
            r.fbRow = job.fb + size_t(y) * job.fbRowBytes;
            r.zRow = job.zb ? job.zb + size_t(y) * job.zbStride : nullptr;
            return true;
        }
        return false;
    };
    auto leave = [&]() __attribute__((always_inline)) {
        if (y <= maxY)
            stepRows(t, y0, y, row, spans);
        return y;
    };
    Row8 span{};
    if (!find(span))
        return leave();
    // Copies the stores cannot alias: their values stay in registers.
    Span8 k = k8;
    const host::PreparedTexture::Level level = *k8.level;
    k.level = &level;
    uint64_t count = 0;
    bool first = true;
    // Each row's span in turn: the next row first, but for the first call.
    auto next = [&](Row8 & r) __attribute__((target("avx2"), always_inline)) {
        if (first) {
            first = false;
            return true;
        }
        ++y;
        rows.step();
        return find(r);
    };
    spans8Of<Persp, Flat, Tex, AlphaBlend>(k, job.zb != nullptr, job.dither != nullptr, next, span,
                                           dx, count);
    drawn += count;
    return leave();
}
#endif
}  // namespace

namespace {
// The depths of a span's pixels as the fast triangles compute them: toDepth of the vertex
// depths weighted by the edge functions w + i * dx over the area.
struct DepthSpan {
    int64_t w[3], dx[3];
    float invArea, za, zb, zc;
    bool range;  // the depth range test applies
    int minZ, maxZ;
    uint16_t* zRow;  // at the span's first pixel; null: no depth test
    int func;
    bool write;
    int room;  // the pixels from zRow on the row's memory holds (0: not known)
};

inline int spanDepth(const DepthSpan& d, int i) {
    const float l0 = float(d.w[0] + i * d.dx[0]) * d.invArea,
                l1 = float(d.w[1] + i * d.dx[1]) * d.invArea,
                l2 = float(d.w[2] + i * d.dx[2]) * d.invArea;
    return toDepth(l0 * d.za + l1 * d.zb + l2 * d.zc);
}

// Pixels [from, n) one at a time: pass[i] set for those that pass the range and depth tests,
// their depth written when the test writes. Returns how many passed.
int depthSpanScalar(const DepthSpan& d, int from, int n, uint8_t* pass) {
    int passed = 0;
    for (int i = from; i < n; ++i) {
        const int z = spanDepth(d, i);
        bool ok = !(d.range && (z < d.minZ || z > d.maxZ));
        if (ok && d.zRow) {
            ok = compare(d.func, z, d.zRow[i]);
            if (ok && d.write)
                d.zRow[i] = uint16_t(z);
        }
        pass[i] = ok ? 0xff : 0;
        passed += ok;
    }
    return passed;
}

// Spans of nearest texels one to a pixel: the texel coordinates of a triangle with one 1/w at
// every vertex (or none) are, exactly, the vertex coordinates weighted by the edge functions
// over their sum, affine along a row. The float expressions of the fast path (weights, the
// perspective divide, the sums of products) stay within 16 rounding steps of the exact value,
// relative to the largest vertex coordinate; where the exact texel position stays further than
// that from every texel edge over a span, and steps by one texel a pixel along u with v in one
// texel, each pixel reads the texel after its left neighbour's in one row, as the fast path
// would find it.
struct TexelRuns {
    static constexpr double kBias = double(host::texel::kNearestBias) / 256.0;
    double u[3] = {}, v[3] = {};
    double uScale = 0, vScale = 0;    // texels a unit of the edge functions' sum
    double uMargin = 1, vMargin = 1;  // in texels
    int64_t uLast = -1, vLast = -1;   // the last texels the wrap and addressing leave alone

    bool setUp(const TriangleSpans& t, const host::PreparedTexture::Level& level, bool persp) {
        const ScreenVertex* p[3] = {t.a, t.b, t.c};
        double uMax = 0, vMax = 0;
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(p[i]->u) < 1e6f && std::fabs(p[i]->v) < 1e6f))
                return false;
            if (persp && !(p[i]->invW == t.a->invW && t.a->invW > 1e-20f && t.a->invW < 1e20f))
                return false;
            u[i] = p[i]->u;
            v[i] = p[i]->v;
            uMax = std::max(uMax, std::fabs(u[i]));
            vMax = std::max(vMax, std::fabs(v[i]));
        }
        uScale = double(level.width) / double(t.area);
        vScale = double(level.height) / double(t.area);
        uMargin = 0x1p-19 * (uMax * level.width + 1);
        vMargin = 0x1p-19 * (vMax * level.height + 1);
        uLast = std::min<int64_t>(level.width, host::texel::kLastAddressable + 1) - 1;
        vLast = std::min<int64_t>(level.height, host::texel::kLastAddressable + 1) - 1;
        return true;
    }
    // Whether the n pixels with edge functions w + k dx (k < n) read texels i0 + k of row j.
    bool span(const int64_t (&w)[3], const int64_t (&dx)[3], int n, int& i0, int& j) const {
        auto at = [&](const double(&c)[3], double scale, int k) {
            double sum = 0;
            for (int e = 0; e < 3; ++e)
                sum += double(w[e] + int64_t(k) * dx[e]) * c[e];
            return sum * scale + kBias;
        };
#if defined(__SSE2__)
        // at() of u and v side by side in the two lanes, the same operations in each.
        (void)at;
        __m128d first = _mm_setzero_pd(), last = _mm_setzero_pd();
        for (int e = 0; e < 3; ++e) {
            const __m128d c = _mm_setr_pd(u[e], v[e]);
            first = _mm_add_pd(first, _mm_mul_pd(_mm_set1_pd(double(w[e])), c));
            last =
                _mm_add_pd(last, _mm_mul_pd(_mm_set1_pd(double(w[e] + int64_t(n - 1) * dx[e])), c));
        }
        const __m128d scale = _mm_setr_pd(uScale, vScale), bias = _mm_set1_pd(kBias);
        first = _mm_add_pd(_mm_mul_pd(first, scale), bias);
        last = _mm_add_pd(_mm_mul_pd(last, scale), bias);
        const double u0 = _mm_cvtsd_f64(first), v0 = _mm_cvtsd_f64(_mm_unpackhi_pd(first, first));
        const double u1 = _mm_cvtsd_f64(last) - (n - 1),
                     v1 = _mm_cvtsd_f64(_mm_unpackhi_pd(last, last));
#else
        const double u0 = at(u, uScale, 0), u1 = at(u, uScale, n - 1) - (n - 1);
        const double v0 = at(v, vScale, 0), v1 = at(v, vScale, n - 1);
#endif
        // Texels before the first or past the last of the level wrap: not a run.
        if (!(u0 >= 0 && u0 < double(uLast + 1) && v0 >= 0 && v0 < double(vLast + 1)))
            return false;
        i0 = int(u0);
        j = int(v0);
        auto inside = [](double a, double b, double margin) {
            return a > margin && a < 1 - margin && b > margin && b < 1 - margin;
        };
        return inside(u0 - i0, u1 - i0, uMargin) && inside(v0 - j, v1 - j, vMargin) &&
               i0 + int64_t(n - 1) <= uLast;
    }
    // Whether every span of the triangle meets span()'s margins at once: u less the column and
    // v less the row (affine, so their extremes lie at the corners of the triangle's box) each
    // stay inside one texel with the margin. Then the span from column k of the box in its row
    // r reads texels uCell + k .. of row vCell + r, wherever those lie inside the level.
    bool wholeBox(const TriangleSpans& t, int64_t& uCell, int64_t& vCell) const {
        double lo[2] = {0, 0}, hi[2] = {0, 0};
        const int64_t kx[2] = {0, int64_t(t.maxX - t.minX)}, ky[2] = {0, int64_t(t.maxY - t.minY)};
        for (int corner = 0; corner < 4; ++corner) {
            const int64_t k = kx[corner & 1], r = ky[corner >> 1];
            double su = 0, sv = 0;
            for (int e = 0; e < 3; ++e) {
                const double w = double(t.row[e] + k * t.dx[e] + r * t.dy[e]);
                su += w * u[e];
                sv += w * v[e];
            }
            const double g[2] = {su * uScale + kBias - double(k), sv * vScale + kBias - double(r)};
            for (int i = 0; i < 2; ++i) {
                lo[i] = corner == 0 ? g[i] : std::min(lo[i], g[i]);
                hi[i] = corner == 0 ? g[i] : std::max(hi[i], g[i]);
            }
        }
        const double margin[2] = {uMargin, vMargin};
        int64_t cell[2];
        for (int i = 0; i < 2; ++i) {
            if (!(lo[i] > -0x1p30 && hi[i] < 0x1p30))
                return false;
            const double c = std::floor(lo[i]);
            if (!(lo[i] - c > margin[i] && hi[i] - c < 1 - margin[i]))
                return false;
            cell[i] = int64_t(c);
        }
        uCell = cell[0];
        vCell = cell[1];
        return true;
    }
};

// The depth tests of a triangle's texel runs: none, one depth at every pixel (z), or two (lo
// and lo + 1, without depth writes; where they decide apart, the pixel's own); see
// fillTriangle.
struct RunDepth {
    bool test = false;
    int z = -1, lo = -1;
    // Whether the triangle's spans may be runs.
    bool setUp(const RasterSetup& s, const TriangleSpans& t, bool persp) {
        const bool range = persp && (s.minZ > 0 || s.maxZ < 65535);
        if (!range && !s.depthTest)
            return true;
        if (t.a->z != t.b->z || t.a->z != t.c->z)
            return false;
        auto inRange = [&](int d) { return !range || (d >= s.minZ && d <= s.maxZ); };
        test = s.depthTest;
        z = constDepthOf(t.a->z);
        if (z < 0)
            z = uniformDepthOf(t);
        if (z >= 0)
            return inRange(z);
        if (s.depthTest && s.depthWrite)
            return false;
        lo = twoDepthsOf(t.a->z);
        return lo >= 0 && inRange(lo) && inRange(lo + 1);
    }
};
#if defined(GE_HAVE_AVX2_ROWS)
// What the eight-pixel texel runs of fastTriangle need of a triangle (see its texelRun).
struct TexelRun8 {
    uint32_t colour;  // every pixel's colour word
    bool white, modulate, texAlpha;
    bool depthTest, depthWrite;
    int depthFunc;
    int z;  // every pixel's depth, or -1: lo or lo + 1
    int lo;
    DepthSpan own;  // the span's own depths, where lo and lo + 1 decide apart
    int fbBpp;
    host::PixelFormat fbFormat;
};

// The texel run of n pixels from fb and zp (texels from tex), eight pixels at a time: each
// pixel as the four-lane run gives it. The rows' memory holds the pixels up to the next
// multiple of four from the first; the lanes past n keep their bytes. Returns the pixels drawn.
template <bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) uint64_t texelRun8(const TexelRun8& k, const uint32_t* tex,
                                                          uint8_t* fb, uint16_t* zp, int n) {
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i alphaByte = _mm256_set1_epi32(int(0xff000000u));
    const __m256i colour = _mm256_set1_epi32(int(k.colour));
    const __m256i z = _mm256_set1_epi32(k.z >= 0 ? k.z : k.lo), zNext = _mm256_set1_epi32(k.lo + 1);
    const int bpp = k.fbBpp;
    uint64_t drawn = 0;
    for (int i = 0; i < n; i += 8) {
        const int left = n - i;
        // Fewer than five pixels left: the memory holds four of them.
        const bool half = left <= 4;
        __m256i m = _mm256_set1_epi32(-1);
        __m256i texels;
        if (left >= 8) {
            texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + i));
        } else {
            m = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), iota);
            texels = _mm256_maskload_epi32(reinterpret_cast<const int*>(tex + i), m);
        }
        if (k.depthTest) {
            uint16_t* zAt = zp + i;
            const __m128i bits = half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(zAt))
                                      : _mm_loadu_si128(reinterpret_cast<const __m128i*>(zAt));
            const __m256i old = _mm256_cvtepu16_epi32(bits);
            __m256i ok = compare8(k.depthFunc, z, old);
            if (k.z < 0 &&
                !_mm256_testz_si256(_mm256_xor_si256(ok, compare8(k.depthFunc, zNext, old)), m)) {
                // The pixels' own depths decide.
                DepthSpan d = k.own;
                for (int e = 0; e < 3; ++e)
                    d.w[e] += int64_t(i) * d.dx[e];
                d.zRow = zAt;
                alignas(8) uint8_t own[8] = {};
                depthSpanScalar(d, 0, std::min(8, left), own);
                int64_t ownBits;
                std::memcpy(&ownBits, own, 8);
                ok = _mm256_cvtepi8_epi32(_mm_cvtsi64_si128(ownBits));
            }
            m = _mm256_and_si256(m, ok);
            if (_mm256_testz_si256(m, m))
                continue;
            if (k.z >= 0 && k.depthWrite) {
                const __m256i nz = _mm256_blendv_epi8(old, z, m);
                const __m128i packed = _mm256_castsi256_si128(
                    _mm256_permute4x64_epi64(_mm256_packus_epi32(nz, nz), 0x08));
                if (half)
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(zAt), packed);
                else
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(zAt), packed);
            }
        }
        const int pass = _mm256_movemask_ps(_mm256_castsi256_ps(m));
        drawn += uint64_t(__builtin_popcount(unsigned(pass)));
        const __m256i col = textured8(texels, colour, k.modulate, k.white, k.texAlpha);
        // Lanes of alpha 255 blend to their own colour: a plain store.
        const bool opaque =
            AlphaBlend &&
            _mm256_testz_si256(
                _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(col, alphaByte), alphaByte),
                                    m),
                m);
        uint8_t* p = fb + size_t(i) * size_t(bpp);
        const __m128i cLo = _mm256_castsi256_si128(col), cHi = _mm256_extracti128_si256(col, 1);
        const __m128i mLo = _mm256_castsi256_si128(m), mHi = _mm256_extracti128_si256(m, 1);
        auto store = [&](auto blend) __attribute__((always_inline)) {
            constexpr bool B = decltype(blend)::value;
            using host::PixelFormat;
            const size_t next = size_t(4) * size_t(bpp);
            if (bpp == 4) {
                write4x32<B>(p, cLo, mLo);
                if (!half)
                    write4x32<B>(p + next, cHi, mHi);
            } else if (k.fbFormat == PixelFormat::P5650) {
                write4x16<PixelFormat::P5650, B>(p, cLo, mLo);
                if (!half)
                    write4x16<PixelFormat::P5650, B>(p + next, cHi, mHi);
            } else if (k.fbFormat == PixelFormat::P5551) {
                write4x16<PixelFormat::P5551, B>(p, cLo, mLo);
                if (!half)
                    write4x16<PixelFormat::P5551, B>(p + next, cHi, mHi);
            } else {
                write4x16<PixelFormat::P4444, B>(p, cLo, mLo);
                if (!half)
                    write4x16<PixelFormat::P4444, B>(p + next, cHi, mHi);
            }
        };
        if (AlphaBlend && !opaque)
            store(std::true_type{});
        else
            store(std::false_type{});
    }
    return drawn;
}

// texelRun8 of white modulated texels over a 16-bit target of format F, sixteen pixels at a
// time: the depths compared and written as 16-bit lanes, the colour words cut to the channels'
// bits as pixel16() cuts them and packed. Sixteen pixels go through texelRun8 where a texel of
// alpha under 255 is among those passing, or where the two depths (lo and lo + 1) decide
// apart; fewer than sixteen at the end through a copy of theirs.
// compare8() of sixteen 16-bit lanes less 0x8000 (so that the signed compares order them as
// the unsigned depths), for the function's lanes and inversion as compare8 takes them.
__attribute__((target("avx2"), always_inline)) inline __m256i compare16(int lanes, bool invert,
                                                                        __m256i a, __m256i b) {
    __m256i c = _mm256_setzero_si256();
    if (lanes & 1)
        c = _mm256_or_si256(c, _mm256_cmpeq_epi16(a, b));
    if (lanes & 2)
        c = _mm256_or_si256(c, _mm256_cmpgt_epi16(b, a));
    if (lanes & 4)
        c = _mm256_or_si256(c, _mm256_cmpgt_epi16(a, b));
    return invert ? _mm256_xor_si256(c, _mm256_set1_epi32(-1)) : c;
}

// White modulated texels as 16-bit pixels of format F: each colour word's channels cut to the
// format's bits (the byte's top bits kept), then each weighted to its place times 2^kDown: red
// and green summed in 16 bits, blue alone, then the two halves summed in 32 bits and shifted
// down; sixteen words packed in pixel order.
template <host::PixelFormat F>
struct Cut16 {
    using L = Format16<F>;
    static constexpr int kDown = 8 - L::kR;
    static constexpr uint32_t kTop = (0xffu << (8 - L::kR) & 0xffu) |
                                     (0xffu << (8 - L::kG) & 0xffu) << 8 |
                                     (0xffu << (8 - L::kB) & 0xffu) << 16;
    static constexpr int kGWeight = 1 << (kDown - (8 - L::kG) + L::kGShift);
    static constexpr int kBPlace = kDown - (8 - L::kB) + L::kBShift;  // 64 x 2^(kBPlace - 6)
    static_assert(kGWeight <= 127 && kBPlace >= 6, "the weights fit signed bytes");
    __m256i top, byteWeights, halfWeights, alphaBits, alphaByte;
    __attribute__((target("avx2"), always_inline)) Cut16()
        : top(_mm256_set1_epi32(int(kTop))),
          byteWeights(_mm256_set1_epi32(1 | kGWeight << 8 | 64 << 16)),
          halfWeights(_mm256_set1_epi32(1 | (1 << (kBPlace - 6)) << 16)),
          alphaBits(_mm256_set1_epi16(int16_t(L::kAlphaBits))),
          alphaByte(_mm256_set1_epi32(int(0xff000000u))) {}
    __attribute__((target("avx2"), always_inline)) __m256i pack(__m256i t0, __m256i t1) const {
        __m256i cut[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i w = _mm256_and_si256(h == 0 ? t0 : t1, top);
            cut[h] = _mm256_srli_epi32(
                _mm256_madd_epi16(_mm256_maddubs_epi16(w, byteWeights), halfWeights), kDown);
        }
        return _mm256_permute4x64_epi64(_mm256_packus_epi32(cut[0], cut[1]), 0xd8);
    }
};

// `room`: the pixels from fb and zp that the rows' memory holds, and the texels from tex that
// the level holds: a last group of fewer than sixteen pixels inside them is loaded and stored
// whole, its lanes past n stored as they were loaded.
template <host::PixelFormat F, bool AlphaBlend>
__attribute__((target("avx2,popcnt"), always_inline)) inline uint64_t texelRun16Inline(
    const TexelRun8& k, const uint32_t* tex, uint8_t* fb, uint16_t* zp, int n, int room,
    int64_t texRoom) {
    using L = Format16<F>;
    const Cut16<F> cut;
    const __m256i alphaByte = cut.alphaByte, alphaBits = cut.alphaBits;
    const __m256i sign = _mm256_set1_epi16(int16_t(0x8000));
    const __m256i iota = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i z = _mm256_set1_epi16(int16_t(k.z >= 0 ? k.z : k.lo));
    const __m256i zSigned = _mm256_xor_si256(z, sign);
    const __m256i zNextSigned = _mm256_xor_si256(_mm256_set1_epi16(int16_t(k.lo + 1)), sign);
    static constexpr uint8_t kLanes[8] = {0, 0, 1, 1, 2, 3, 4, 5};
    static constexpr bool kInvert[8] = {false, true, false, true, false, false, false, false};
    const int lanes = kLanes[k.depthFunc & 7];
    const bool invert = kInvert[k.depthFunc & 7];
    auto* out = reinterpret_cast<uint16_t*>(fb);
    uint64_t drawn = 0;
    // A short last group's copies, zeroed only when used: most rows never need them.
    alignas(32) uint32_t texCopy[16];
    alignas(32) uint16_t fbCopy[16], zCopy[16];
    for (int i = 0; i < n; i += 16) {
        const int m = std::min(16, n - i);
        const uint32_t* t = tex + i;
        uint16_t* f = out + i;
        if (!k.depthTest && m == 16) {
            // Sixteen pixels that all pass: no masks. Texels under alpha 255 blend below.
            const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
            const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 8));
            if (!AlphaBlend || !k.texAlpha ||
                _mm256_testc_si256(_mm256_and_si256(t0, t1), alphaByte)) {
                __m256i pixel = cut.pack(t0, t1);
                if constexpr (L::kAlphaBits != 0)
                    pixel = _mm256_or_si256(
                        pixel,
                        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(f)),
                                         alphaBits));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(f), pixel);
                drawn += 16;
                continue;
            }
        }
        uint16_t* zAt = zp ? zp + i : nullptr;
        const bool copied = m < 16 && (i + 16 > room || i + 16 > texRoom);
        if (copied) {
            std::memset(texCopy, 0, sizeof texCopy);
            std::memset(fbCopy, 0, sizeof fbCopy);
            std::memset(zCopy, 0, sizeof zCopy);
            std::memcpy(texCopy, t, size_t(m) * 4);
            std::memcpy(fbCopy, f, size_t(m) * 2);
            if (k.depthTest)
                std::memcpy(zCopy, zAt, size_t(m) * 2);
            t = texCopy;
            f = fbCopy;
            zAt = zCopy;
        }
        // The sixteen pixels through texelRun8, as the run from pixel i.
        auto eight = [&]() __attribute__((always_inline)) {
            TexelRun8 from = k;
            for (int e = 0; e < 3; ++e)
                from.own.w[e] += int64_t(i) * from.own.dx[e];
            return texelRun8<AlphaBlend>(from, tex + i, fb + size_t(i) * 2, zp ? zp + i : nullptr,
                                         m);
        };
        const __m256i within = _mm256_cmpgt_epi16(_mm256_set1_epi16(int16_t(m)), iota);
        __m256i pass = within;
        __m256i old = _mm256_setzero_si256();
        if (k.depthTest) {
            old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(zAt));
            const __m256i o = _mm256_xor_si256(old, sign);
            const __m256i c = compare16(lanes, invert, zSigned, o);
            if (k.z < 0 &&
                !_mm256_testz_si256(_mm256_xor_si256(c, compare16(lanes, invert, zNextSigned, o)),
                                    within)) {
                drawn += eight();
                continue;
            }
            pass = _mm256_and_si256(pass, c);
        }
        if (_mm256_testz_si256(pass, pass))
            continue;
        const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
        const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 8));
        if (AlphaBlend && k.texAlpha) {
            // The passing pixels' texels all opaque, else texelRun8 blends them.
            const __m256i p0 = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(pass));
            const __m256i p1 = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(pass, 1));
            const __m256i a0 = _mm256_cmpeq_epi32(_mm256_and_si256(t0, alphaByte), alphaByte);
            const __m256i a1 = _mm256_cmpeq_epi32(_mm256_and_si256(t1, alphaByte), alphaByte);
            if (!_mm256_testz_si256(_mm256_andnot_si256(a0, p0), p0) ||
                !_mm256_testz_si256(_mm256_andnot_si256(a1, p1), p1)) {
                drawn += eight();
                continue;
            }
        }
        if (k.depthTest && k.depthWrite && k.z >= 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(zAt), _mm256_blendv_epi8(old, z, pass));
            if (copied)
                std::memcpy(zp + i, zCopy, size_t(m) * 2);
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f));
        const __m256i words = cut.pack(t0, t1);
        const __m256i pixel = _mm256_or_si256(words, _mm256_and_si256(d, alphaBits));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(f), _mm256_blendv_epi8(d, pixel, pass));
        if (copied)
            std::memcpy(out + i, fbCopy, size_t(m) * 2);
        drawn += uint64_t(__builtin_popcount(unsigned(_mm256_movemask_epi8(pass)))) / 2;
    }
    return drawn;
}

template <host::PixelFormat F, bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) uint64_t texelRun16(const TexelRun8& k, const uint32_t* tex,
                                                           uint8_t* fb, uint16_t* zp, int n,
                                                           int room, int64_t texRoom) {
    return texelRun16Inline<F, AlphaBlend>(k, tex, fb, zp, n, room, texRoom);
}

// A triangle's rows that fastTriangle draws as 16-bit texel runs whose texels TexelRuns's
// wholeBox() places: what texelRun16 needs of each.
struct TexelRows16 {
    TexelRun8 run;
    const TriangleSpans* t = nullptr;
    uint8_t* fb = nullptr;
    size_t fbRowBytes = 0;
    uint16_t* zb = nullptr;  // null without a depth test
    size_t zbStride = 0;
    const uint32_t* texels = nullptr;
    size_t texWidth = 0;
    int64_t texCount = 0;                                // the level's texels
    int64_t uCell = 0, vCell = 0, uLast = 0, vLast = 0;  // see TexelRuns
    int rowEnd = 0;            // the pixels every row's memory holds in both buffers
    HeldRows* held = nullptr;  // held rows whose depths decide the tests, or null
};

// The rows from y on drawn as fastTriangle's texelRun draws each, in one call (its set-up once
// for all of them), `row` and `spans` stepped past them; up to the first row that is not such a
// run, which it returns (t.maxY + 1 after the last).
template <host::PixelFormat F, bool AlphaBlend, class Decide>
__attribute__((target("avx2,popcnt"))) int texelRows16(const TexelRows16& job, int y,
                                                       int64_t (&row)[3], RowSpans& spans,
                                                       Decide& decide, uint64_t& drawn) {
    const TriangleSpans& t = *job.t;
    TexelRun8 k = job.run;
    for (; y <= t.maxY;
         ++y, row[0] += t.dy[0], row[1] += t.dy[1], row[2] += t.dy[2], spans.step()) {
        int64_t kLo, kHi;
        if (!spans.span(kLo, kHi))
            continue;
        const int x0 = t.minX + int(kLo), x1 = t.minX + int(kHi);
        const int n = x1 - x0 + 1;
        const int64_t i = job.uCell + kLo, r = job.vCell + (y - t.minY);
        if (((x1 - x0) | 3) >= job.rowEnd - x0 || i < 0 || i + (n - 1) > job.uLast || r < 0 ||
            r > job.vLast)
            return y;
        k.depthTest = job.run.depthTest;
        if (job.held) {
            const int pass = job.held->testHeldDepth(y, x0, x1, decide);
            if (pass == 0)
                continue;
            k.depthTest = pass < 0;
        }
        for (int e = 0; e < 3; ++e)
            k.own.w[e] = row[e] + kLo * t.dx[e];
        const size_t texAt = size_t(r) * job.texWidth + size_t(i);
        uint8_t* at = job.fb + size_t(y) * job.fbRowBytes + size_t(x0) * 2;
        uint16_t* zAt = job.zb ? job.zb + size_t(y) * job.zbStride + size_t(x0) : nullptr;
        drawn += texelRun16Inline<F, AlphaBlend>(k, job.texels + texAt, at, zAt, n, job.rowEnd - x0,
                                                 job.texCount - int64_t(texAt));
    }
    return y;
}

// Whether every row of the job's triangle is such a run (texelRows16 then draws them all).
bool wholeRuns(const TexelRows16& job) {
    const TriangleSpans& t = *job.t;
    return t.maxX + 3 < job.rowEnd && job.uCell >= 0 &&
           job.uCell + (t.maxX - t.minX) <= job.uLast && job.vCell >= 0 &&
           job.vCell + (t.maxY - t.minY) <= job.vLast;
}

// A row's span of a job's triangle, as texelRun16 takes it.
struct RunSpan {
    int x0 = 0, n = 0;  // n 0: none
    size_t texAt = 0;
    TexelRun8 k;
};

// A row's run of texelRun16Inline without a depth test: the same pixels and count. Groups of
// sixteen opaque texels (or any, without the texture's alpha or a blend) and a last group of
// fewer inside the rows' memory and the level are drawn here with the set-up once for every
// row; from the first other group on, texelRun16Inline draws the rest.
template <host::PixelFormat F, bool AlphaBlend>
struct PlainRun16 {
    Cut16<F> cut;
    __m256i iota;
    __attribute__((target("avx2"), always_inline)) PlainRun16()
        : iota(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)) {}
    __attribute__((target("avx2,popcnt"), always_inline)) uint64_t draw(const TexelRun8& k,
                                                                        const uint32_t* tex,
                                                                        uint8_t* fb, uint16_t* zp,
                                                                        int n, int room,
                                                                        int64_t texRoom) const {
        auto* out = reinterpret_cast<uint16_t*>(fb);
        const bool texAlpha = AlphaBlend && k.texAlpha;
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + i));
            const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + i + 8));
            if (texAlpha && !_mm256_testc_si256(_mm256_and_si256(t0, t1), cut.alphaByte))
                return uint64_t(i) + rest(k, tex, fb, zp, n, room, texRoom, i);
            store(out + i, cut.pack(t0, t1), _mm256_set1_epi32(-1));
        }
        if (i == n)
            return uint64_t(n);
        if (i + 16 > room || i + 16 > texRoom)
            return uint64_t(i) + rest(k, tex, fb, zp, n, room, texRoom, i);
        const __m256i within = _mm256_cmpgt_epi16(_mm256_set1_epi16(int16_t(n - i)), iota);
        const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + i));
        const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + i + 8));
        if (texAlpha) {
            const __m256i p0 = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(within));
            const __m256i p1 = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(within, 1));
            const __m256i a0 =
                _mm256_cmpeq_epi32(_mm256_and_si256(t0, cut.alphaByte), cut.alphaByte);
            const __m256i a1 =
                _mm256_cmpeq_epi32(_mm256_and_si256(t1, cut.alphaByte), cut.alphaByte);
            if (!_mm256_testz_si256(_mm256_andnot_si256(a0, p0), p0) ||
                !_mm256_testz_si256(_mm256_andnot_si256(a1, p1), p1))
                return uint64_t(i) + rest(k, tex, fb, zp, n, room, texRoom, i);
        }
        store(out + i, cut.pack(t0, t1), within);
        return uint64_t(n);
    }

  private:
    // Sixteen pixels' words over the buffer's alpha bits, in the lanes of `mask`.
    __attribute__((target("avx2"), always_inline)) void store(uint16_t* f, __m256i words,
                                                              __m256i mask) const {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f));
        __m256i pixel = words;
        if constexpr (Format16<F>::kAlphaBits != 0)
            pixel = _mm256_or_si256(pixel, _mm256_and_si256(d, cut.alphaBits));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(f), _mm256_blendv_epi8(d, pixel, mask));
    }
    __attribute__((target("avx2,popcnt"), noinline)) static uint64_t rest(const TexelRun8& k,
                                                                          const uint32_t* tex,
                                                                          uint8_t* fb, uint16_t* zp,
                                                                          int n, int room,
                                                                          int64_t texRoom, int i) {
        return texelRun16Inline<F, AlphaBlend>(k, tex + i, fb + size_t(i) * 2,
                                               zp ? zp + i : nullptr, n - i, room - i, texRoom - i);
    }
};

// The rows of two jobs' triangles (wholeRuns() of both), row by row, the first's span of a row
// before the second's: as texelRows16 of the first then of the second, rows being independent.
// Spans that meet, with texels that follow on in one row and no depth test left, are one run.
// The spans of a few rows of each triangle are found first, then those rows drawn.
template <host::PixelFormat F, bool AlphaBlend, class DecideA, class DecideB>
__attribute__((target("avx2,popcnt"))) void texelRowPair16(const TexelRows16& a, DecideA& da,
                                                           const TexelRows16& b, DecideB& db,
                                                           uint64_t& drawn) {
    const TexelRows16* job[2] = {&a, &b};
    // A row's span: its first step from the box's left column and its pixels (0: none).
    struct Found {
        int64_t kLo;
        int n;
    };
    RunSpan span[2];
    for (int j = 0; j < 2; ++j)
        span[j].k = job[j]->run;
    const PlainRun16<F, AlphaBlend> plain;
    // The run of n pixels from x0 in row y of d's triangle, its texels from texAt on.
    auto draw = [&](const TexelRows16& d, const TexelRun8& k, int x0, size_t texAt, int y, int n)
        __attribute__((always_inline, target("avx2,popcnt"))) {
        uint8_t* at = d.fb + size_t(y) * d.fbRowBytes + size_t(x0) * 2;
        uint16_t* zAt = d.zb ? d.zb + size_t(y) * d.zbStride + size_t(x0) : nullptr;
        const int room = d.rowEnd - x0;
        const int64_t texRoom = d.texCount - int64_t(texAt);
        drawn += k.depthTest ? texelRun16Inline<F, AlphaBlend>(k, d.texels + texAt, at, zAt, n,
                                                               room, texRoom)
                             : plain.draw(k, d.texels + texAt, at, zAt, n, room, texRoom);
    };
    // The runs of spans drawn whole.
    TexelRun8 plainA = a.run, plainB = b.run;
    plainA.depthTest = plainB.depthTest = false;
    // The texel of a row's span's first pixel.
    auto texelAt = [](const TexelRows16& d, int y, const Found& f) __attribute__((always_inline)) {
        return size_t(d.vCell + (y - d.t->minY)) * d.texWidth + size_t(d.uCell + f.kLo);
    };
    // Both triangles place the texels of a pixel alike: where their spans meet in a row, the
    // second's texels follow on from the first's.
    const bool sameTexels = a.texWidth == b.texWidth &&
                            a.uCell - a.t->minX == b.uCell - b.t->minX &&
                            a.vCell - a.t->minY == b.vCell - b.t->minY;
    // Whether a row's span of triangle J is drawn: 1 whole, 0 not, -1 through its depth test;
    // its held depths tested (0 for no span).
    auto pass = [&](auto which, int y, const Found& f) __attribute__((always_inline)) {
        constexpr int J = decltype(which)::value;
        const TexelRows16& d = J == 0 ? a : b;
        if (f.n == 0)
            return 0;
        if (!d.held)
            return d.run.depthTest ? -1 : 1;
        const int x0 = d.t->minX + int(f.kLo);
        if constexpr (J == 0)
            return d.held->testHeldDepth(y, x0, x0 + f.n - 1, da);
        else
            return d.held->testHeldDepth(y, x0, x0 + f.n - 1, db);
    };
    const bool sameHeld = a.held && a.held == b.held;
    // The answers of da and db for the last held depth each saw (most rows hold one depth).
    auto remember = [](auto& decide) {
        return [&decide, z = -1, answer = 0](uint16_t old) mutable {
            if (int(old) != z) {
                z = old;
                answer = decide(old);
            }
            return answer;
        };
    };
    auto rememberA = remember(da);
    auto rememberB = remember(db);
    // The span of a row of triangle J as `pass` answered for it: r.n 0 for none.
    auto prepare = [&](auto which, int y, const Found& f, int pass, RunSpan& r)
        __attribute__((always_inline)) {
        constexpr int J = decltype(which)::value;
        const TexelRows16& d = J == 0 ? a : b;
        const TriangleSpans& t = *d.t;
        r.n = 0;
        if (pass == 0)
            return;
        const int x0 = t.minX + int(f.kLo);
        r.k.depthTest = pass < 0;
        // The span's own depths, read only by a depth test.
        if (r.k.depthTest)
            for (int e = 0; e < 3; ++e)
                r.k.own.w[e] = t.row[e] + int64_t(y - t.minY) * t.dy[e] + f.kLo * t.dx[e];
        r.x0 = x0;
        r.n = f.n;
        r.texAt = texelAt(d, y, f);
    };
    constexpr int kRows = 64;
    Found found[2][kRows];
    const int y0 = std::min(a.t->minY, b.t->minY), y1 = std::max(a.t->maxY, b.t->maxY);
    // The rows of both triangles, their spans stepped by `spans` (RowSpans, RowSpans32 or
    // EightSpans).
    auto rows = [&](auto(&spans)[2]) __attribute__((always_inline, target("avx2,popcnt"))) {
        using Spans = std::remove_reference_t<decltype(spans[0])>;
        for (int from = y0; from <= y1; from += kRows) {
            const int to = std::min(y1, from + kRows - 1);
            for (int j = 0; j < 2; ++j) {
                // A copy of a small stepper: its values stay in registers.
                const TriangleSpans& t = *job[j]->t;
                std::conditional_t<std::is_same_v<Spans, EightSpans>, Spans&, Spans> rs = spans[j];
                for (int y = from; y <= to; ++y) {
                    Found& f = found[j][y - from];
                    f.n = 0;
                    if (y < t.minY || y > t.maxY)
                        continue;
                    std::conditional_t<std::is_same_v<Spans, RowSpans>, int64_t, int> kLo, kHi;
                    if (rs.span(kLo, kHi)) {
                        f.kLo = kLo;
                        f.n = int(kHi) - int(kLo) + 1;
                    }
                    rs.step();
                }
                if constexpr (!std::is_same_v<Spans, EightSpans>)
                    spans[j] = rs;
            }
            for (int y = from; y <= to; ++y) {
                const Found &f0 = found[0][y - from], &f1 = found[1][y - from];
                int pass0, pass1;
                if (sameHeld && f0.n > 0 && f1.n > 0) {
                    const int xa = a.t->minX + int(f0.kLo), xb = b.t->minX + int(f1.kLo);
                    a.held->testHeldDepths(y, xa, xa + f0.n - 1, rememberA, pass0, xb,
                                           xb + f1.n - 1, rememberB, pass1);
                } else {
                    pass0 = pass(std::integral_constant<int, 0>(), y, f0);
                    pass1 = pass(std::integral_constant<int, 1>(), y, f1);
                }
                if (pass0 > 0 && pass1 > 0) {
                    // Both spans whole: one run where they meet (most rows of a quad).
                    const int xa = a.t->minX + int(f0.kLo), xb = b.t->minX + int(f1.kLo);
                    if (xa + f0.n == xb) {
                        const size_t texA = texelAt(a, y, f0);
                        if (sameTexels || texA + size_t(f0.n) == texelAt(b, y, f1)) {
                            draw(a, plainA, xa, texA, y, f0.n + f1.n);
                            continue;
                        }
                    } else if (xb + f1.n == xa) {
                        const size_t texB = texelAt(b, y, f1);
                        if (sameTexels || texB + size_t(f1.n) == texelAt(a, y, f0)) {
                            draw(b, plainB, xb, texB, y, f0.n + f1.n);
                            continue;
                        }
                    }
                }
                RunSpan& r0 = span[0];
                RunSpan& r1 = span[1];
                prepare(std::integral_constant<int, 0>(), y, f0, pass0, r0);
                prepare(std::integral_constant<int, 1>(), y, f1, pass1, r1);
                // The runs of the row, left to right where the spans meet.
                const TexelRows16* runJob[2] = {&a, &b};
                const RunSpan* run[2] = {&r0, &r1};
                int runN[2] = {r0.n, r1.n};
                if (r0.n > 0 && r1.n > 0 && !r0.k.depthTest && !r1.k.depthTest) {
                    // Spans that meet: one run from the left one.
                    if (r0.x0 < r1.x0) {
                        if (r0.x0 + r0.n == r1.x0 && r0.texAt + size_t(r0.n) == r1.texAt) {
                            runN[0] += r1.n;
                            runN[1] = 0;
                        }
                    } else if (r1.x0 + r1.n == r0.x0 && r1.texAt + size_t(r1.n) == r0.texAt) {
                        runJob[0] = &b;
                        run[0] = &r1;
                        runN[0] += r0.n;
                        runN[1] = 0;
                    }
                }
                for (int j = 0; j < 2; ++j)
                    if (runN[j] > 0)
                        draw(*runJob[j], run[j]->k, run[j]->x0, run[j]->texAt, y, runN[j]);
            }
        }
    };
    // The spans in 32-bit lanes where both triangles' edge functions and steps allow.
    const TriangleSpans &ta = *a.t, &tb = *b.t;
    if (RowSpans32::fits(ta) && edgesFit32(ta) && RowSpans32::fits(tb) && edgesFit32(tb)) {
        RowSpans32 spans[2] = {RowSpans32(ta, ta.row), RowSpans32(tb, tb.row)};
        EightSpans eights[2];
        if (spans[0].eight(eights[0].eight) && spans[1].eight(eights[1].eight))
            rows(eights);
        else
            rows(spans);
    } else {
        RowSpans spans[2] = {RowSpans(ta), RowSpans(tb)};
        rows(spans);
    }
}

#endif
}  // namespace

// The first triangle of a texelRunPair() while it waits for the second: what texelRows16 needs
// of it, and the held depths its tests decide between.
struct PendingRuns {
    enum class State { Probe, Kept, Off } state = State::Probe;
#if defined(GE_HAVE_AVX2_ROWS)
    TriangleSpans t;
    TexelRows16 job;
    int heldLo = 0, heldHi = 0;
#endif
};

// The fast path's triangles, row by row: the columns where every edge function reaches its
// bias are found from the functions themselves, the depth tests come before the colour is
// worked out, and the texture is one level read through its decoded texels. Each pixel gets
// the values the general path computes, with the same expressions.
template <bool Persp, bool Flat, int Tex, int Blend>
void Rasterizer::fastTriangle(const TriangleSpans& t, const host::PreparedTexture::Level& level) {
    const RasterSetup& s = s_;
    constexpr bool AlphaBlend = Blend == 1, OwnBlend = Blend == 2;
    const ScreenVertex &a = *t.a, &b = *t.b, &c = *t.c, &fv = *t.flat;
    const int alphaRef = s.alphaRef & s.alphaMask;
    const host::Rgba flatColour{toByte(fv.r), toByte(fv.g), toByte(fv.b), toByte(fv.a)};
    uint64_t drawn = 0;
    uint8_t* fbRow = nullptr;
    uint16_t* zRow = nullptr;
    // Dithered fragments go one at a time (finishAt), which needs their row.
    const bool dither = s.fastDither16;
    int rowY = 0;
    // The rest of a pixel once its depth, colour and texture coordinates are known: as
    // texels of the level (texelAt gives them) or as coordinates (finish).
    auto finishAt = [&](int x, int z, host::Rgba col, auto&& texelAt)
        __attribute__((always_inline)) {
        if (Persp && (z < s.minZ || z > s.maxZ))
            return;
        if (zRow && !compare(s.depthFunc, z, zRow[x]))
            return;
        if constexpr (Tex != 0) {
            const host::Rgba texel = texelAt();
            col = host::applyTextureFunction(s.texFunc, col, texel, s.envColour, s.texAlpha,
                                             s.texDouble);
        }
        if (s.alphaTest && !compare(s.alphaFunc, col.a & s.alphaMask, alphaRef))
            return;
        if (zRow && s.depthWrite)
            zRow[x] = uint16_t(z);
        ++drawn;
        const uint32_t src = uint32_t(col.r) | (uint32_t(col.g) << 8) | (uint32_t(col.b) << 16) |
                             (uint32_t(col.a) << 24);
        if constexpr (OwnBlend) {
            blendPixel(s, fbRow + size_t(x) * size_t(s.fbBpp), src);
            return;
        }
        if (s.fbBpp == 2) {
            uint8_t* p = fbRow + size_t(x) * 2;
            uint16_t d;
            std::memcpy(&d, p, 2);
            using host::PixelFormat;
            const int dv = dither ? s.ditherMatrix[rowY & 3][x & 3] : 0;
            d = s.fbFormat == PixelFormat::P5650
                    ? pixel16<PixelFormat::P5650, AlphaBlend>(d, src, dv)
                : s.fbFormat == PixelFormat::P5551
                    ? pixel16<PixelFormat::P5551, AlphaBlend>(d, src, dv)
                    : pixel16<PixelFormat::P4444, AlphaBlend>(d, src, dv);
            std::memcpy(p, &d, 2);
            return;
        }
        uint8_t* p = fbRow + size_t(x) * 4;
        uint32_t d;
        std::memcpy(&d, p, 4);
        const uint32_t out = AlphaBlend ? blendWord(src, d) : (src & 0xffffffu) | (d & 0xff000000u);
        std::memcpy(p, &out, 4);
    };
    auto finish = [&](int x, int z, host::Rgba col, float u, float v)
        __attribute__((always_inline)) {
        finishAt(
            x, z, col, [&]() __attribute__((always_inline)) {
                // Coordinates that are not numbers sample the origin.
                if (!(std::fabs(u) < 1e7f))
                    u = 0;
                if (!(std::fabs(v) < 1e7f))
                    v = 0;
                return level.at(host::PreparedTexture::axis(level, u, false),
                                host::PreparedTexture::axis(level, v, true));
            });
    };
#if defined(__SSE2__)
    // Texel coordinates four at a time where the level allows.
    const bool texels4 = Tex != 0 && axis4Serves(level);
    const __m128i widthShift = _mm_cvtsi32_si128(__builtin_ctz(level.width | 0x80000000u));
    // Four pixels at a time where the edge functions fit 32 bits all over the box.
    const bool wide = edgesFit32(t);
    const __m128 invArea = _mm_set1_ps(t.invArea);
    const __m128 zero = _mm_setzero_ps();
    auto byteOf = [&](__m128 v) {  // toByte of each lane
        const __m128i r = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
        const __m128 pos = _mm_cmpgt_ps(v, zero), high = _mm_cmpge_ps(v, _mm_set1_ps(255.0f));
        const __m128i in = _mm_and_si128(r, _mm_castps_si128(pos));
        return _mm_or_si128(_mm_andnot_si128(_mm_castps_si128(high), in),
                            _mm_and_si128(_mm_castps_si128(high), _mm_set1_epi32(255)));
    };
    auto lerp3 = [](__m128 p0, __m128 p1, __m128 p2, float v0, float v1, float v2) {
        return _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(p0, _mm_set1_ps(v0)), _mm_mul_ps(p1, _mm_set1_ps(v1))),
            _mm_mul_ps(p2, _mm_set1_ps(v2)));
    };
    // Four pixels at once from their depths zv (z), colour words and texel words to the
    // stores, as finishAt() gives each, for the texture functions worked out in lanes.
    const bool lanes4 =
        Tex == 0 || (!s.texDouble && (s.texFunc == host::TextureFunction::Modulate ||
                                      s.texFunc == host::TextureFunction::Replace));
    // Dithered pixels go four at a time here only: the matrix's row as bytes to add and to take
    // away from each colour channel, twice over, so the lanes of x start at its x & 3.
    alignas(16) uint32_t ditherRows[4][24];  // 12 words to add, then 12 to take away; set if dither
    if (dither)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 12; ++j) {
                const int dv = s.ditherMatrix[i][j & 3];
                ditherRows[i][j] = uint32_t(std::max(dv, 0)) * 0x010101u;
                ditherRows[i][12 + j] = uint32_t(std::max(-dv, 0)) * 0x010101u;
            }
    const bool modulate = s.texFunc == host::TextureFunction::Modulate;
    const Compare4 depth4(s.depthFunc);
    const AlphaTest4 alpha4(s.alphaFunc, s.alphaMask, alphaRef);
    const __m128i minZ = _mm_set1_epi32(s.minZ), maxZ = _mm_set1_epi32(s.maxZ);
    const uint32_t flatWord = uint32_t(flatColour.r) | (uint32_t(flatColour.g) << 8) |
                              (uint32_t(flatColour.b) << 16) | (uint32_t(flatColour.a) << 24);
    // One whole-byte colour at every vertex, with finite weights, interpolates to itself: the
    // weights (positive 1/w of a sane size) sum to 1 within a few ulps, far from a rounding step.
    auto whole = [](float v) { return v >= 0.0f && v <= 255.0f && v == float(int(v)); };
    auto finiteW = [](float w) { return w > 1e-20f && w < 1e20f; };
    const bool sameColour = !Flat && lanes4 && (Tex == 0 || texels4) && a.r == b.r && a.r == c.r &&
                            a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b && a.a == b.a &&
                            a.a == c.a && whole(a.r) && whole(a.g) && whole(a.b) && whole(a.a) &&
                            (!Persp || (finiteW(a.invW) && finiteW(b.invW) && finiteW(c.invW)));
    const uint32_t sameWord = sameColour ? uint32_t(a.r) | (uint32_t(a.g) << 8) |
                                               (uint32_t(a.b) << 16) | (uint32_t(a.a) << 24)
                                         : flatWord;
    auto finish4 = [&](int x, __m128i zv, const int32_t* z, __m128i col, __m128i tex)
        __attribute__((always_inline)) {
        __m128i m = _mm_set1_epi32(-1);
        if constexpr (Persp)
            m = _mm_andnot_si128(_mm_or_si128(_mm_cmplt_epi32(zv, minZ), _mm_cmpgt_epi32(zv, maxZ)),
                                 m);
        if (zRow) {
            int64_t bits;
            std::memcpy(&bits, zRow + x, 8);
            m = _mm_and_si128(m, depth4.pass(zv, _mm_unpacklo_epi16(_mm_cvtsi64_si128(bits),
                                                                    _mm_setzero_si128())));
        }
        if constexpr (Tex != 0) {
            const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
            if (modulate)
                col = modulateLanes(tex, col, s.texAlpha);
            else if (s.texAlpha)
                col = tex;
            else
                col = _mm_or_si128(_mm_andnot_si128(alpha, tex), _mm_and_si128(alpha, col));
        }
        if (s.alphaTest)
            m = _mm_and_si128(m, alpha4.pass(col));
        const int pass = _mm_movemask_ps(_mm_castsi128_ps(m));
        if (pass == 0)
            return;
        if (zRow && s.depthWrite)
            for (int j = 0; j < 4; ++j)
                if (pass >> j & 1)
                    zRow[x + j] = uint16_t(z[j]);
        static constexpr uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        drawn += kBits[pass];
        using host::PixelFormat;
        uint8_t* p = fbRow + size_t(x) * size_t(s.fbBpp);
        if constexpr (OwnBlend) {
            alignas(16) uint32_t words[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(words), col);
            for (int j = 0; j < 4; ++j)
                if (pass >> j & 1)
                    blendPixel(s, p + size_t(j) * size_t(s.fbBpp), words[j]);
            return;
        }
        if (dither) {
            const uint32_t* row = ditherRows[rowY & 3] + (x & 3);
            const __m128i add = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            const __m128i sub = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 12));
            if (s.fbFormat == PixelFormat::P5650)
                write4x16Dithered<PixelFormat::P5650, AlphaBlend>(p, col, m, add, sub);
            else if (s.fbFormat == PixelFormat::P5551)
                write4x16Dithered<PixelFormat::P5551, AlphaBlend>(p, col, m, add, sub);
            else
                write4x16Dithered<PixelFormat::P4444, AlphaBlend>(p, col, m, add, sub);
        } else if (s.fbBpp == 4)
            write4x32<AlphaBlend>(p, col, m);
        else if (s.fbFormat == PixelFormat::P5650)
            write4x16<PixelFormat::P5650, AlphaBlend>(p, col, m);
        else if (s.fbFormat == PixelFormat::P5551)
            write4x16<PixelFormat::P5551, AlphaBlend>(p, col, m);
        else
            write4x16<PixelFormat::P4444, AlphaBlend>(p, col, m);
    };
    // Spans of texels one to a pixel, of one colour and depth (a picture drawn 1:1): the
    // texels come a row at a time, four pixels of them at once.
    TexelRuns runs;
    RunDepth runDepth;
    const bool runsOn = Tex == 1 && !OwnBlend && !level.linear && lanes4 && !dither &&
                        (Flat || sameColour) && !s.alphaTest && runDepth.setUp(s, t, Persp) &&
                        runs.setUp(t, level, Persp);
    // The texels of every span at once, where the triangle's box allows (see wholeBox).
    int64_t runsU = 0, runsV = 0;
    const bool runsWhole = runsOn && runs.wholeBox(t, runsU, runsV);
    const uint32_t runColour = Flat ? flatWord : sameWord;
    // The pixels every row's memory holds in both buffers.
    const int runRowEnd = s.depthTest ? std::min(s.fbStride, s.zbStride) : s.fbStride;
    const bool runWhite = modulate && runColour == 0xffffffffu;
    // Texel run [x, x + n) of the span (edge functions w at x): texels i0 .. of row j, four
    // pixels at a time with their depth tests. The last pixels, fewer than four, go in lanes of
    // their own (the rows' memory holds four).
#if defined(GE_HAVE_AVX2_ROWS)
    const bool runs8 = runsOn && g_avx2 && g_vectorLanes.load(std::memory_order_relaxed) >= 8;
    TexelRun8 run8{};
    if (runs8) {
        run8.colour = runColour;
        run8.white = runWhite;
        run8.modulate = modulate;
        run8.texAlpha = s.texAlpha;
        run8.depthTest = runDepth.test;
        run8.depthWrite = s.depthWrite;
        run8.depthFunc = s.depthFunc;
        run8.z = runDepth.z;
        run8.lo = runDepth.lo;
        run8.own.dx[0] = t.dx[0];
        run8.own.dx[1] = t.dx[1];
        run8.own.dx[2] = t.dx[2];
        run8.own.invArea = t.invArea;
        run8.own.za = a.z;
        run8.own.zb = b.z;
        run8.own.zc = c.z;
        run8.own.func = s.depthFunc;
        run8.fbBpp = s.fbBpp;
        run8.fbFormat = s.fbFormat;
    }
    // White texels over a 16-bit target: sixteen pixels at a time.
    const bool runs16 = runs8 && s.fbBpp == 2 && runWhite;
    // Runs that test depths without writing them test a held clear's depth where it settles
    // the span: the row's colour is stored just before its span, its depths only when needed.
    const bool heldDepth = held_ && runs8 && runDepth.test && !s.depthWrite;
    const int heldLo = runDepth.z >= 0 ? runDepth.z : runDepth.lo;
    const int heldHi = runDepth.z >= 0 ? runDepth.z : runDepth.lo + 1;
    auto decideHeld = [&](uint16_t old) {
        const bool pass = compare(s.depthFunc, heldLo, old);
        return pass == compare(s.depthFunc, heldHi, old) ? int(pass) : -1;
    };
#else
    const bool heldDepth = false;
#endif
    if (held_ && !heldDepth)
        held_->writeOut(t.minY, t.maxY);
    auto texelRun = [&](int x, int n, int i0, int j, const int64_t(&w)[3])
        __attribute__((always_inline)) {
        const auto* texRow =
            reinterpret_cast<const uint32_t*>(level.texels + size_t(j) * level.width + i0);
#if defined(GE_HAVE_AVX2_ROWS)
        if (runs16) {
            for (int e = 0; e < 3; ++e)
                run8.own.w[e] = w[e];
            uint8_t* at = fbRow + size_t(x) * 2;
            uint16_t* zAt = zRow ? zRow + x : nullptr;
            const int room = runRowEnd - x;
            const int64_t texRoom =
                int64_t(level.width) * level.height - (int64_t(j) * level.width + i0);
            using host::PixelFormat;
            drawn += s.fbFormat == PixelFormat::P5650 ? texelRun16<PixelFormat::P5650, AlphaBlend>(
                                                            run8, texRow, at, zAt, n, room, texRoom)
                     : s.fbFormat == PixelFormat::P5551
                         ? texelRun16<PixelFormat::P5551, AlphaBlend>(run8, texRow, at, zAt, n,
                                                                      room, texRoom)
                         : texelRun16<PixelFormat::P4444, AlphaBlend>(run8, texRow, at, zAt, n,
                                                                      room, texRoom);
            return;
        }
        if (runs8) {
            for (int e = 0; e < 3; ++e)
                run8.own.w[e] = w[e];
            drawn += texelRun8<AlphaBlend>(run8, texRow, fbRow + size_t(x) * size_t(s.fbBpp),
                                           zRow ? zRow + x : nullptr, n);
            return;
        }
#endif
        const __m128i alpha = _mm_set1_epi32(int(0xff000000u)),
                      colour = _mm_set1_epi32(int(runColour));
        const __m128i zOne = _mm_set1_epi32(runDepth.z >= 0 ? runDepth.z : runDepth.lo),
                      zNext = _mm_set1_epi32(runDepth.lo + 1);
        for (int k = 0; k < n; k += 4) {
            __m128i m = _mm_set1_epi32(-1), tex;
            if (k + 4 <= n) {
                tex = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texRow + k));
            } else {
                alignas(16) uint32_t last[4] = {};
                std::memcpy(last, texRow + k, size_t(n - k) * 4);
                tex = _mm_load_si128(reinterpret_cast<const __m128i*>(last));
                m = _mm_cmpgt_epi32(_mm_set1_epi32(n - k), _mm_setr_epi32(0, 1, 2, 3));
            }
            if (runDepth.test) {
                uint16_t* zp = zRow + x + k;
                int64_t bits;
                std::memcpy(&bits, zp, 8);
                const __m128i old =
                    _mm_unpacklo_epi16(_mm_cvtsi64_si128(bits), _mm_setzero_si128());
                __m128i ok = depth4.pass(zOne, old);
                if (runDepth.z < 0 && _mm_movemask_epi8(_mm_and_si128(
                                          _mm_xor_si128(ok, depth4.pass(zNext, old)), m))) {
                    // The pixels' own depths decide.
                    DepthSpan d{};
                    for (int e = 0; e < 3; ++e) {
                        d.w[e] = w[e] + int64_t(k) * t.dx[e];
                        d.dx[e] = t.dx[e];
                    }
                    d.invArea = t.invArea;
                    d.za = a.z;
                    d.zb = b.z;
                    d.zc = c.z;
                    d.zRow = zp;
                    d.func = s.depthFunc;
                    alignas(16) uint8_t pass[4] = {};
                    depthSpanScalar(d, 0, std::min(4, n - k), pass);
                    int32_t passBits;
                    std::memcpy(&passBits, pass, 4);
                    const __m128i pb = _mm_cvtsi32_si128(passBits);
                    ok = _mm_unpacklo_epi16(_mm_unpacklo_epi8(pb, pb), _mm_unpacklo_epi8(pb, pb));
                }
                m = _mm_and_si128(m, ok);
                const int lanes = _mm_movemask_ps(_mm_castsi128_ps(m));
                if (lanes == 0)
                    continue;
                if (runDepth.z >= 0 && s.depthWrite)
                    for (int e = 0; e < 4; ++e)
                        if (lanes >> e & 1)
                            zp[e] = uint16_t(runDepth.z);
            }
            static constexpr uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
            drawn += kBits[_mm_movemask_ps(_mm_castsi128_ps(m))];
            __m128i col;
            if (runWhite)
                col = s.texAlpha ? tex : _mm_or_si128(tex, alpha);
            else if (modulate)
                col = modulateLanes(tex, colour, s.texAlpha);
            else if (s.texAlpha)
                col = tex;
            else
                col = _mm_or_si128(_mm_andnot_si128(alpha, tex), _mm_and_si128(alpha, colour));
            uint8_t* p = fbRow + size_t(x + k) * size_t(s.fbBpp);
            // Lanes of alpha 255 blend to their own colour: a plain store.
            const bool opaque =
                AlphaBlend && _mm_movemask_epi8(_mm_andnot_si128(
                                  _mm_cmpeq_epi32(_mm_and_si128(col, alpha), alpha), m)) == 0;
            using host::PixelFormat;
            if (s.fbBpp == 4) {
                if (opaque)
                    write4x32<false>(p, col, m);
                else
                    write4x32<AlphaBlend>(p, col, m);
            } else if (s.fbFormat == PixelFormat::P5650) {
                if (opaque)
                    write4x16<PixelFormat::P5650, false>(p, col, m);
                else
                    write4x16<PixelFormat::P5650, AlphaBlend>(p, col, m);
            } else if (s.fbFormat == PixelFormat::P5551) {
                if (opaque)
                    write4x16<PixelFormat::P5551, false>(p, col, m);
                else
                    write4x16<PixelFormat::P5551, AlphaBlend>(p, col, m);
            } else {
                if (opaque)
                    write4x16<PixelFormat::P4444, false>(p, col, m);
                else
                    write4x16<PixelFormat::P4444, AlphaBlend>(p, col, m);
            }
        }
    };
#endif
#if defined(GE_HAVE_AVX2_ROWS)
    // Eight pixels at a time where the processor has AVX2, for no texture or texels that axis4
    // serves.
    const bool lanes8 = wide && lanes4 && (Tex == 0 || texels4) && !OwnBlend && g_avx2 &&
                        g_vectorLanes.load(std::memory_order_relaxed) >= 8;
    const int rowEnd8 = s.depthTest ? std::min(s.fbStride, s.zbStride) : s.fbStride;
    // Set up at the first span of eight pixels: small triangles may have none.
    Span8 k8{};
    bool k8Ready = false;
    auto setUp8 = [&]() {
        k8Ready = true;
        k8.invArea = t.invArea;
        const ScreenVertex* v[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            k8.z[i] = v[i]->z;
            k8.w[i] = v[i]->invW;
            k8.u[i] = v[i]->u;
            k8.v[i] = v[i]->v;
            k8.r[i] = v[i]->r;
            k8.g[i] = v[i]->g;
            k8.b[i] = v[i]->b;
            k8.a[i] = v[i]->a;
        }
        k8.colour = sameWord;
        k8.interpolate = !Flat && !sameColour;
        k8.white = !k8.interpolate && sameWord == 0xffffffffu;
        k8.knownWord = 0;
        k8.known = 0;
        const bool weightsSane = !Persp || (finiteW(a.invW) && finiteW(b.invW) && finiteW(c.invW));
        const float* channels[4] = {k8.r, k8.g, k8.b, k8.a};
        for (int i = 0; i < 4; ++i) {
            const float* ch = channels[i];
            if (weightsSane && ch[0] == ch[1] && ch[0] == ch[2] && whole(ch[0])) {
                k8.known |= 1 << i;
                k8.knownWord |= uint32_t(ch[0]) << (8 * i);
            }
        }
        // Bit for bit, so the sums are the same operations on the same values.
        k8.greenAsRed = !(k8.known & 3) && std::memcmp(k8.g, k8.r, sizeof k8.r) == 0;
        k8.blueAsRed = !(k8.known & 5) && std::memcmp(k8.b, k8.r, sizeof k8.r) == 0;
        k8.level = &level;
        k8.texelCount = level.width * level.height;
        k8.widthShift = int(__builtin_ctz(level.width | 0x80000000u));
        k8.depthFunc = s.depthFunc;
        k8.minZ = s.minZ;
        k8.maxZ = s.maxZ;
        k8.depthWrite = s.depthWrite;
        k8.modulate = modulate;
        k8.texAlpha = s.texAlpha;
        k8.alphaTest = s.alphaTest;
        k8.alphaFunc = s.alphaFunc;
        k8.alphaMask = s.alphaMask;
        k8.alphaRef = alphaRef;
        k8.fbBpp = s.fbBpp;
        k8.fbFormat = s.fbFormat;
        k8.rowEnd = rowEnd8;
        k8.ditherRow = nullptr;
    };
#endif
#if defined(GE_HAVE_AVX2_ROWS)
    // Rows of whole 16-bit runs at once: every row's set-up is the row's own, the kernel's once.
    const bool rows16 = runs16 && runsWhole;
    TexelRows16 rowsJob;
    if (rows16) {
        rowsJob.run = run8;
        rowsJob.t = &t;
        rowsJob.fb = s.fb;
        rowsJob.fbRowBytes = size_t(s.fbStride) * 2;
        rowsJob.zb = s.depthTest ? s.zb : nullptr;
        rowsJob.zbStride = size_t(s.zbStride);
        rowsJob.texels = reinterpret_cast<const uint32_t*>(level.texels);
        rowsJob.texWidth = level.width;
        rowsJob.texCount = int64_t(level.width) * level.height;
        rowsJob.uCell = runsU;
        rowsJob.vCell = runsV;
        rowsJob.uLast = runs.uLast;
        rowsJob.vLast = runs.vLast;
        rowsJob.rowEnd = runRowEnd;
        rowsJob.held = heldDepth ? held_ : nullptr;
    }
#endif
#if defined(GE_HAVE_AVX2_ROWS)
    if (pending_ && pending_->state != PendingRuns::State::Off) {
        // A texelRunPair(): the first triangle kept when every row of it is a run, drawn with
        // the second row by row when the second's are too.
        PendingRuns& pr = *pending_;
        const bool whole = rows16 && wholeRuns(rowsJob);
        if (pr.state == PendingRuns::State::Probe) {
            if (whole) {
                pr.t = t;
                pr.job = rowsJob;
                pr.job.t = &pr.t;
                pr.heldLo = heldLo;
                pr.heldHi = heldHi;
                pr.state = PendingRuns::State::Kept;
                return;
            }
            pr.state = PendingRuns::State::Off;  // not a pair: nothing drawn
            return;
        } else if (!whole) {
            drawPending();
        } else {
            pr.state = PendingRuns::State::Off;
            auto decideFirst = [&](uint16_t old) {
                const bool pass = compare(s.depthFunc, pr.heldLo, old);
                return pass == compare(s.depthFunc, pr.heldHi, old) ? int(pass) : -1;
            };
            using host::PixelFormat;
            if (s.fbFormat == PixelFormat::P5650)
                texelRowPair16<PixelFormat::P5650, AlphaBlend>(pr.job, decideFirst, rowsJob,
                                                               decideHeld, drawn);
            else if (s.fbFormat == PixelFormat::P5551)
                texelRowPair16<PixelFormat::P5551, AlphaBlend>(pr.job, decideFirst, rowsJob,
                                                               decideHeld, drawn);
            else
                texelRowPair16<PixelFormat::P4444, AlphaBlend>(pr.job, decideFirst, rowsJob,
                                                               decideHeld, drawn);
            pixels += drawn;
            return;
        }
    }
#endif
#if defined(GE_HAVE_AVX2_ROWS)
    // Rows of eight lanes at once, where no texel run takes them; of linear texels only in
    // triangles wide enough for rows of several groups (the short rows of small ones cost less
    // one at a time).
    const bool rows8 = lanes8 && !runsOn && (Tex != 2 || t.maxX - t.minX >= 8);
    Rows8 rows8Job;
    if (rows8) {
        setUp8();
        rows8Job.t = &t;
        rows8Job.fb = s.fb;
        rows8Job.fbRowBytes = size_t(s.fbStride) * size_t(s.fbBpp);
        rows8Job.zb = s.depthTest ? s.zb : nullptr;
        rows8Job.zbStride = size_t(s.zbStride);
        rows8Job.dither = dither ? ditherRows : nullptr;
    }
#endif
    int64_t row[3] = {t.row[0], t.row[1], t.row[2]};
    RowSpans spans(t);
    for (int y = t.minY; y <= t.maxY;
         ++y, row[0] += t.dy[0], row[1] += t.dy[1], row[2] += t.dy[2], spans.step()) {
#if defined(GE_HAVE_AVX2_ROWS)
        if (rows8) {
            y = fastRows8<Persp, Flat, Tex, AlphaBlend>(k8, rows8Job, y, row, spans, drawn);
            if (y > t.maxY)
                break;
        }
        if (rows16) {
            using host::PixelFormat;
            y = s.fbFormat == PixelFormat::P5650 ? texelRows16<PixelFormat::P5650, AlphaBlend>(
                                                       rowsJob, y, row, spans, decideHeld, drawn)
                : s.fbFormat == PixelFormat::P5551 ? texelRows16<PixelFormat::P5551, AlphaBlend>(
                                                         rowsJob, y, row, spans, decideHeld, drawn)
                                                   : texelRows16<PixelFormat::P4444, AlphaBlend>(
                                                         rowsJob, y, row, spans, decideHeld, drawn);
            if (y > t.maxY)
                break;
        }
#endif
        int64_t kLo, kHi;
        if (!spans.span(kLo, kHi))
            continue;
        int64_t w0 = row[0] + kLo * t.dx[0], w1 = row[1] + kLo * t.dx[1],
                w2 = row[2] + kLo * t.dx[2];
        const int x0 = t.minX + int(kLo), x1 = t.minX + int(kHi);
        fbRow = s.fb + size_t(y) * s.fbStride * size_t(s.fbBpp);
        zRow = s.depthTest ? s.zb + size_t(y) * s.zbStride : nullptr;
        rowY = y;
        int x = x0;
        bool rowInMemory = !heldDepth;
#if defined(__SSE2__)
        if (runsOn && ((x1 - x0) | 3) < runRowEnd - x0) {
            const int n = x1 - x0 + 1;
            const int64_t w[3] = {w0, w1, w2};
            int i0, j;
            bool run;
            if (runsWhole) {
                const int64_t i = runsU + kLo, r = runsV + (y - t.minY);
                run = i >= 0 && i + (n - 1) <= runs.uLast && r >= 0 && r <= runs.vLast;
                i0 = int(i);
                j = int(r);
            } else {
                run = runs.span(w, t.dx, n, i0, j);
            }
            if (run) {
#if defined(GE_HAVE_AVX2_ROWS)
                if (heldDepth) {
                    rowInMemory = true;
                    const int pass = held_->testHeldDepth(y, x0, x1, decideHeld);
                    if (pass == 0)
                        continue;
                    run8.depthTest = pass < 0;
                    texelRun(x, n, i0, j, w);
                    run8.depthTest = true;
                    x += n;
                } else
#endif
                {
                    texelRun(x, n, i0, j, w);
                    x += n;
                }
            }
        }
#endif
        if (!rowInMemory)
            held_->writeOut(y, y);
#if defined(GE_HAVE_AVX2_ROWS)
        // Spans of four to seven pixels too, in lanes of their own, where the rows' memory
        // holds all eight (shorter ones cost less without the kernel's set-up).
        if (lanes8 && (x + 7 <= x1 || (x + 3 <= x1 && x + 8 <= rowEnd8))) {
            if (!k8Ready)
                setUp8();
            const int64_t w[3] = {w0, w1, w2};
            k8.ditherRow = dither ? ditherRows[y & 3] : nullptr;
            const int to =
                fastSpan8<Persp, Flat, Tex, AlphaBlend>(k8, fbRow, zRow, x, x1, w, t.dx, drawn);
            w0 += (to - x) * t.dx[0];
            w1 += (to - x) * t.dx[1];
            w2 += (to - x) * t.dx[2];
            x = to;
        }
#endif
#if defined(__SSE2__)
        for (; wide && x + 3 <= x1;
             x += 4, w0 += 4 * t.dx[0], w1 += 4 * t.dx[1], w2 += 4 * t.dx[2]) {
            auto lanes = [](int64_t w, int64_t d) {
                return _mm_cvtepi32_ps(_mm_setr_epi32(int32_t(w), int32_t(w + d),
                                                      int32_t(w + 2 * d), int32_t(w + 3 * d)));
            };
            const __m128 l0 = _mm_mul_ps(lanes(w0, t.dx[0]), invArea),
                         l1 = _mm_mul_ps(lanes(w1, t.dx[1]), invArea),
                         l2 = _mm_mul_ps(lanes(w2, t.dx[2]), invArea);
            // toDepth of each lane.
            const __m128 zf = lerp3(l0, l1, l2, a.z, b.z, c.z);
            const __m128 zHigh = _mm_cmpge_ps(zf, _mm_set1_ps(65535.0f));
            const __m128i zi =
                _mm_and_si128(_mm_cvttps_epi32(zf), _mm_castps_si128(_mm_cmpgt_ps(zf, zero)));
            alignas(16) int32_t z[4];
            const __m128i zv =
                _mm_or_si128(_mm_andnot_si128(_mm_castps_si128(zHigh), zi),
                             _mm_and_si128(_mm_castps_si128(zHigh), _mm_set1_epi32(65535)));
            _mm_store_si128(reinterpret_cast<__m128i*>(z), zv);
            __m128 p0 = l0, p1 = l1, p2 = l2;
            if constexpr (Persp) {
                p0 = _mm_mul_ps(p0, _mm_set1_ps(a.invW));
                p1 = _mm_mul_ps(p1, _mm_set1_ps(b.invW));
                p2 = _mm_mul_ps(p2, _mm_set1_ps(c.invW));
                const __m128 sum = _mm_add_ps(_mm_add_ps(p0, p1), p2);
                const __m128 nonZero = _mm_cmpneq_ps(sum, zero);
                const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), sum);
                auto scale = [&](__m128 p) {
                    return _mm_or_si128(
                        _mm_and_si128(_mm_castps_si128(nonZero),
                                      _mm_castps_si128(_mm_mul_ps(p, inv))),
                        _mm_andnot_si128(_mm_castps_si128(nonZero), _mm_castps_si128(p)));
                };
                p0 = _mm_castsi128_ps(scale(p0));
                p1 = _mm_castsi128_ps(scale(p1));
                p2 = _mm_castsi128_ps(scale(p2));
            }
            alignas(16) int32_t cr[4], cg[4], cb[4], ca[4];
            __m128i colourWords = _mm_set1_epi32(int(sameWord));
            if (!Flat && !sameColour) {
                const __m128i r = byteOf(lerp3(p0, p1, p2, a.r, b.r, c.r)),
                              g = byteOf(lerp3(p0, p1, p2, a.g, b.g, c.g)),
                              bl = byteOf(lerp3(p0, p1, p2, a.b, b.b, c.b)),
                              al = byteOf(lerp3(p0, p1, p2, a.a, b.a, c.a));
                colourWords =
                    _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)),
                                 _mm_or_si128(_mm_slli_epi32(bl, 16), _mm_slli_epi32(al, 24)));
                _mm_store_si128(reinterpret_cast<__m128i*>(cr), r);
                _mm_store_si128(reinterpret_cast<__m128i*>(cg), g);
                _mm_store_si128(reinterpret_cast<__m128i*>(cb), bl);
                _mm_store_si128(reinterpret_cast<__m128i*>(ca), al);
            }
            auto colour = [&](int j) {
                return Flat ? flatColour
                            : host::Rgba{uint8_t(cr[j]), uint8_t(cg[j]), uint8_t(cb[j]),
                                         uint8_t(ca[j])};
            };
            if constexpr (Tex != 0) {
                const __m128 uf = lerp3(p0, p1, p2, a.u, b.u, c.u);
                const __m128 vf = lerp3(p0, p1, p2, a.v, b.v, c.v);
                if (Tex == 1 && texels4 && lanes4) {
                    // Nearest texels: their indices v * width + u in lanes.
                    __m128i iu, iv, unused1, unused2;
                    axisLanes4(level, false, uf, iu, unused1, unused2);
                    axisLanes4(level, true, vf, iv, unused1, unused2);
                    alignas(16) uint32_t index[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                                    _mm_add_epi32(_mm_sll_epi32(iv, widthShift), iu));
                    alignas(16) host::Rgba texels[4];
                    for (int j = 0; j < 4; ++j)
                        texels[j] = level.texels[index[j]];
                    finish4(x, zv, z, colourWords,
                            _mm_load_si128(reinterpret_cast<const __m128i*>(texels)));
                    continue;
                }
                if (texels4) {
                    host::AxisTexel au[4], av[4];
                    axis4(level, false, uf, au);
                    axis4(level, true, vf, av);
                    if (lanes4) {
                        alignas(16) host::Rgba texels[4];
                        for (int j = 0; j < 4; ++j)
                            texels[j] = level.at(au[j], av[j]);
                        finish4(x, zv, z, colourWords,
                                _mm_load_si128(reinterpret_cast<const __m128i*>(texels)));
                        continue;
                    }
                    for (int j = 0; j < 4; ++j)
                        finishAt(
                            x + j, z[j], colour(j), [&]() __attribute__((always_inline)) {
                                return level.at(au[j], av[j]);
                            });
                    continue;
                }
                alignas(16) float u[4], v[4];
                _mm_store_ps(u, uf);
                _mm_store_ps(v, vf);
                for (int j = 0; j < 4; ++j)
                    finish(x + j, z[j], colour(j), u[j], v[j]);
            } else if (lanes4) {
                finish4(x, zv, z, colourWords, colourWords);
            } else {
                for (int j = 0; j < 4; ++j)
                    finish(x + j, z[j], colour(j), 0.0f, 0.0f);
            }
        }
#endif
        for (; x <= x1; ++x, w0 += t.dx[0], w1 += t.dx[1], w2 += t.dx[2]) {
            float l0 = float(w0) * t.invArea, l1 = float(w1) * t.invArea,
                  l2 = float(w2) * t.invArea;
            int z = toDepth(l0 * a.z + l1 * b.z + l2 * c.z);
            float p0 = l0, p1 = l1, p2 = l2;
            if constexpr (Persp) {
                p0 *= a.invW;
                p1 *= b.invW;
                p2 *= c.invW;
                float sum = p0 + p1 + p2;
                if (sum != 0.0f) {
                    float inv = 1.0f / sum;
                    p0 *= inv;
                    p1 *= inv;
                    p2 *= inv;
                }
            }
            host::Rgba col = flatColour;
            if constexpr (!Flat) {
                col = {
                    toByte(p0 * a.r + p1 * b.r + p2 * c.r), toByte(p0 * a.g + p1 * b.g + p2 * c.g),
                    toByte(p0 * a.b + p1 * b.b + p2 * c.b), toByte(p0 * a.a + p1 * b.a + p2 * c.a)};
            }
            float u = 0, v = 0;
            if constexpr (Tex != 0) {
                u = p0 * a.u + p1 * b.u + p2 * c.u;
                v = p0 * a.v + p1 * b.v + p2 * c.v;
            }
            finish(x, z, col, u, v);
        }
    }
    pixels += drawn;
}

namespace {
// What a fast-path fragment of colour `src` leaves in a pixel that held `d`.
template <bool AlphaBlend>
inline uint32_t fastOut(uint32_t src, uint32_t d) {
    return AlphaBlend ? blendWord(src, d) : (src & 0xffffffu) | (d & 0xff000000u);
}
// Whether src has alpha 255: blendWord(src, d) is then fastOut<false>(src, d), for every d.
inline bool opaqueWord(uint32_t src) {
    return (src >> 24) == 0xffu;
}

// Pixels of one colour: fb[i] = fastOut(src, fb[i]) for the n pixels whose pass[i] is set (all
// when pass is null). The destination comes in runs of one word (the layers under menus are
// flat), so each distinct word is blended once and runs are written four at a time.
template <bool AlphaBlend>
void fillSpan(uint32_t* fb, int n, uint32_t src, const uint8_t* pass, uint32_t& lastD,
              uint32_t& lastOut) {
    int i = 0;
#if defined(__SSE2__)
    if constexpr (!AlphaBlend) {
        // Written, not blended: the colour bytes of src over the destination's alpha byte,
        // whatever the destination's colour.
        const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
        const __m128i colour = _mm_set1_epi32(int(src & 0xffffffu));
        for (; i + 4 <= n; i += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(fb + i);
            const __m128i d = _mm_loadu_si128(p);
            const __m128i out = _mm_or_si128(_mm_and_si128(d, alpha), colour);
            if (!pass) {
                _mm_storeu_si128(p, out);
                continue;
            }
            int32_t bytes;
            std::memcpy(&bytes, pass + i, 4);
            const __m128i b = _mm_cvtsi32_si128(bytes);
            const __m128i zero = _mm_setzero_si128();
            const __m128i skip =
                _mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(b, zero), zero), zero);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, out)));
        }
    }
    // The blend's constant parts: s * a of each colour byte of src, and 255 - a.
    const uint32_t a = src >> 24;
    const __m128i srcTerm =
        _mm_set1_epi64x(int64_t(uint64_t(src & 0xff) * a | (uint64_t((src >> 8) & 0xff) * a << 16) |
                                (uint64_t((src >> 16) & 0xff) * a << 32)));
    const __m128i inverse = _mm_set1_epi16(int16_t(255 - a));
    const __m128i by255 = _mm_set1_epi16(int16_t(0x8081));
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; AlphaBlend && i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(fb + i);
        const __m128i d = _mm_loadu_si128(p);
        uint32_t all = 0xffffffffu;
        if (pass)
            std::memcpy(&all, pass + i, 4);
        if (all == 0xffffffffu &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(d, _mm_set1_epi32(int(lastD)))) == 0xffff) {
            _mm_storeu_si128(p, _mm_set1_epi32(int(lastOut)));
            continue;
        }
        // blendWord in 16-bit lanes: (s * a + d * (255 - a)) / 255 as (x * 0x8081) >> 23.
        auto mix = [&](__m128i d16) {
            const __m128i x = _mm_add_epi16(srcTerm, _mm_mullo_epi16(d16, inverse));
            return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7);
        };
        __m128i out =
            _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), mix(_mm_unpackhi_epi8(d, zero)));
        out = _mm_or_si128(_mm_andnot_si128(alpha, out), _mm_and_si128(alpha, d));
        if (all != 0xffffffffu) {
            const __m128i b = _mm_cvtsi32_si128(int(all));
            const __m128i skip =
                _mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(b, zero), zero), zero);
            out = _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, out));
        }
        _mm_storeu_si128(p, out);
    }
#endif
    for (; i < n; ++i) {
        if (pass && !pass[i])
            continue;
        if (fb[i] != lastD) {
            lastD = fb[i];
            lastOut = fastOut<AlphaBlend>(src, lastD);
        }
        fb[i] = lastOut;
    }
}

// Which orders of a depth z and the buffer's b pass each depth function: bit 0 z < b, bit 1
// z == b, bit 2 z > b (as compare() decides them).
inline int depthOrders(int func) {
    int bits = 0;
    for (int k = 0; k < 3; ++k)
        bits |= compare(func, 1, k) ? 4 >> k : 0;  // 1 against 2, 1, 0
    return bits;
}
inline int32_t laneMask(bool on) {
    return on ? -1 : 0;
}

#if defined(__SSE2__)
// The depth test of int lanes z against the buffer's b (both 0..65535), by the orders that pass.
inline __m128i depthCompare4(int orders, __m128i z, __m128i b) {
    const __m128i gt = _mm_cmpgt_epi32(z, b), eq = _mm_cmpeq_epi32(z, b);
    const __m128i lt = _mm_andnot_si128(_mm_or_si128(gt, eq), _mm_set1_epi32(-1));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, _mm_set1_epi32(laneMask(orders & 1))),
                                     _mm_and_si128(eq, _mm_set1_epi32(laneMask(orders & 2)))),
                        _mm_and_si128(gt, _mm_set1_epi32(laneMask(orders & 4))));
}

// depthSpanScalar four pixels at a time; the edge functions fit 32 bits over the span.
int depthSpanSse2(const DepthSpan& d, int from, int n, uint8_t* pass) {
    const int orders = depthOrders(d.func);
    const __m128 inv = _mm_set1_ps(d.invArea), za = _mm_set1_ps(d.za), zb = _mm_set1_ps(d.zb),
                 zc = _mm_set1_ps(d.zc), zero = _mm_setzero_ps();
    const __m128i minZ = _mm_set1_epi32(d.minZ), maxZ = _mm_set1_epi32(d.maxZ);
    const __m128i dx0 = _mm_setr_epi32(0, int32_t(d.dx[0]), int32_t(2 * d.dx[0]),
                                       int32_t(3 * d.dx[0])),
                  dx1 = _mm_setr_epi32(0, int32_t(d.dx[1]), int32_t(2 * d.dx[1]),
                                       int32_t(3 * d.dx[1])),
                  dx2 = _mm_setr_epi32(0, int32_t(d.dx[2]), int32_t(2 * d.dx[2]),
                                       int32_t(3 * d.dx[2]));
    int passed = 0, i = from;
    for (; i + 4 <= n; i += 4) {
        auto lanes = [&](int e, __m128i steps) {
            const __m128i w = _mm_add_epi32(_mm_set1_epi32(int32_t(d.w[e] + i * d.dx[e])), steps);
            return _mm_mul_ps(_mm_cvtepi32_ps(w), inv);
        };
        const __m128 zf =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(lanes(0, dx0), za), _mm_mul_ps(lanes(1, dx1), zb)),
                       _mm_mul_ps(lanes(2, dx2), zc));
        // toDepth of each lane.
        const __m128i high = _mm_castps_si128(_mm_cmpge_ps(zf, _mm_set1_ps(65535.0f)));
        const __m128i zi = _mm_or_si128(
            _mm_andnot_si128(high, _mm_and_si128(_mm_cvttps_epi32(zf),
                                                 _mm_castps_si128(_mm_cmpgt_ps(zf, zero)))),
            _mm_and_si128(high, _mm_set1_epi32(65535)));
        __m128i ok = _mm_set1_epi32(-1);
        if (d.range)
            ok = _mm_andnot_si128(
                _mm_or_si128(_mm_cmpgt_epi32(minZ, zi), _mm_cmpgt_epi32(zi, maxZ)), ok);
        if (d.zRow) {
            const __m128i old = _mm_unpacklo_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d.zRow + i)), _mm_setzero_si128());
            ok = _mm_and_si128(ok, depthCompare4(orders, zi, old));
            if (d.write) {
                const __m128i z = _mm_or_si128(_mm_and_si128(ok, zi), _mm_andnot_si128(ok, old));
                // Unsigned 16-bit packing from signed saturation, shifted by 32768.
                const __m128i bias = _mm_set1_epi32(32768);
                const __m128i packed =
                    _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(z, bias), _mm_sub_epi32(z, bias)),
                                  _mm_set1_epi16(-32768));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d.zRow + i), packed);
            }
        }
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(ok, ok), ok);
        const int32_t word = _mm_cvtsi128_si32(bytes);
        std::memcpy(pass + i, &word, 4);
        passed += (0x4332322132212110ull >> (4 * _mm_movemask_ps(_mm_castsi128_ps(ok)))) & 0xf;
    }
    return passed + depthSpanScalar(d, i, n, pass);
}
#endif

#if defined(GE_HAVE_AVX2_ROWS)
// depthSpanSse2's tests eight pixels at a time, set up once for the spans of a triangle: its
// depth function and range, its vertex depths and the edge functions' steps.
struct DepthLanes8 {
    __m256i passLt, passEq, passGt, minZ, maxZ, iotaDx[3], step[3];
    __m256 inv, za, zb, zc;
    bool range, write;

    __attribute__((target("avx2"), always_inline)) explicit DepthLanes8(const DepthSpan& d) {
        const int orders = depthOrders(d.func);
        passLt = _mm256_set1_epi32(laneMask(orders & 1));
        passEq = _mm256_set1_epi32(laneMask(orders & 2));
        passGt = _mm256_set1_epi32(laneMask(orders & 4));
        inv = _mm256_set1_ps(d.invArea);
        za = _mm256_set1_ps(d.za);
        zb = _mm256_set1_ps(d.zb);
        zc = _mm256_set1_ps(d.zc);
        minZ = _mm256_set1_epi32(d.minZ);
        maxZ = _mm256_set1_epi32(d.maxZ);
        const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        for (int e = 0; e < 3; ++e) {
            iotaDx[e] = _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(d.dx[e])), iota);
            step[e] = _mm256_set1_epi32(int32_t(uint32_t(d.dx[e]) * 8u));
        }
        range = d.range;
        write = d.write;
    }

    // The n pixels of a span whose edge functions are w0 (lanes 0 to 2) at its first pixel, against
    // the depth row zRow (null: no depth test): out(i, ok) takes the lanes of pixels i .. i + 7
    // that pass. The last pixels, fewer than eight, go in lanes of their own when `tailRoom` (the
    // rows' memory holds all eight there): the others keep their depths and pass nothing.
    // Returns how many passed; `done`, the pixels tested. GreaterEqual: the depth function is
    // 7 (z >= the buffer's), tested as one compare.
    template <class Out, bool GreaterEqual = false>
    __attribute__((target("avx2,popcnt"), always_inline)) int span(__m128i w0, uint16_t* zRow,
                                                                   int n, bool tailRoom, Out&& out,
                                                                   int& done) const {
        const __m256i ones = _mm256_set1_epi32(-1);
        const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        // The edge functions of the eight pixels, stepped eight pixels at a time (32 bits hold
        // them all over the span).
        __m256i w[3] = {_mm256_broadcastd_epi32(w0),
                        _mm256_broadcastd_epi32(_mm_shuffle_epi32(w0, 0x55)),
                        _mm256_broadcastd_epi32(_mm_shuffle_epi32(w0, 0xaa))};
        for (int e = 0; e < 3; ++e)
            w[e] = _mm256_add_epi32(w[e], iotaDx[e]);
        // Pixels i .. i + 7 in the lanes of `live`; returns how many passed.
        auto eight = [&](int i, __m256i live)
            __attribute__((target("avx2,popcnt"), always_inline)) {
            const __m256 zf = _mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[0]), inv), za),
                              _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[1]), inv), zb)),
                _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w[2]), inv), zc));
            // toDepth of each lane.
            const __m256i high =
                _mm256_castps_si256(_mm256_cmp_ps(zf, _mm256_set1_ps(65535.0f), _CMP_GE_OQ));
            const __m256i zi = _mm256_blendv_epi8(
                _mm256_and_si256(
                    _mm256_cvttps_epi32(zf),
                    _mm256_castps_si256(_mm256_cmp_ps(zf, _mm256_setzero_ps(), _CMP_GT_OQ))),
                _mm256_set1_epi32(65535), high);
            __m256i ok = live;
            if (range)
                ok = _mm256_andnot_si256(
                    _mm256_or_si256(_mm256_cmpgt_epi32(minZ, zi), _mm256_cmpgt_epi32(zi, maxZ)),
                    ok);
            if (zRow) {
                const __m256i old = _mm256_cvtepu16_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + i)));
                if constexpr (GreaterEqual) {
                    ok = _mm256_andnot_si256(_mm256_cmpgt_epi32(old, zi), ok);
                } else {
                    const __m256i gt = _mm256_cmpgt_epi32(zi, old),
                                  eq = _mm256_cmpeq_epi32(zi, old);
                    const __m256i lt = _mm256_andnot_si256(_mm256_or_si256(gt, eq), ones);
                    ok = _mm256_and_si256(
                        ok, _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(lt, passLt),
                                                            _mm256_and_si256(eq, passEq)),
                                            _mm256_and_si256(gt, passGt)));
                }
                if (write) {
                    const __m256i z = _mm256_blendv_epi8(old, zi, ok);
                    const __m256i packed =
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(z, z), 0x08);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(zRow + i),
                                     _mm256_castsi256_si128(packed));
                }
            }
            out(i, ok);
            return __builtin_popcount(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(ok))));
        };
        int passed = 0, i = 0;
        for (; i + 8 <= n; i += 8) {
            passed += eight(i, ones);
            for (int e = 0; e < 3; ++e)
                w[e] = _mm256_add_epi32(w[e], step[e]);
        }
        done = i;
        if (i < n && tailRoom) {
            passed += eight(i, _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), iota));
            done = n;
        }
        return passed;
    }
};

// DepthLanes8's tests of the one span d.
template <class Out>
__attribute__((target("avx2,popcnt"), always_inline)) inline int depthLanes8(const DepthSpan& d,
                                                                             int n, bool tailRoom,
                                                                             Out&& out, int& done) {
    const __m128i w = _mm_setr_epi32(int32_t(d.w[0]), int32_t(d.w[1]), int32_t(d.w[2]), 0);
    return DepthLanes8(d).span(w, d.zRow, n, tailRoom, out, done);
}

// depthSpanSse2 eight pixels at a time.
__attribute__((target("avx2,popcnt"))) int depthSpanAvx2(const DepthSpan& d, int n, uint8_t* pass) {
    int done = 0;
    const int passed = depthLanes8(
        d, n, !d.zRow || (n & ~7) + 8 <= d.room,
        [&](int i, __m256i ok) __attribute__((target("avx2"), always_inline)) {
            const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(ok, ok), ok);
            const int32_t lo = _mm256_cvtsi256_si32(bytes),
                          hi = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
            std::memcpy(pass + i, &lo, 4);
            std::memcpy(pass + i + 4, &hi, 4);
        },
        done);
    return done < n ? passed + depthSpanSse2(d, done, n, pass) : passed;
}

// fillSpan16's words of an unblended one-colour fill (the colour's bits, the alpha bits kept)
// stored to the eight pixels at p in the lanes of ok.
template <host::PixelFormat F>
struct Fill16x8 {
    __m128i colour, alpha;
    __m256i colour16, alpha16;  // sixteen()'s
    __attribute__((target("avx2"), always_inline)) explicit Fill16x8(uint32_t src)
        : colour(_mm_set1_epi16(int16_t(pixel16<F, false>(0, src)))),
          alpha(_mm_set1_epi16(int16_t(Format16<F>::kAlphaBits))),
          colour16(kept8(_mm256_broadcastsi128_si256(colour))),
          alpha16(kept8(_mm256_broadcastsi128_si256(alpha))) {}
    __attribute__((target("avx2"), always_inline)) void operator()(uint16_t* p, __m256i ok) const {
        const __m128i m =
            _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(ok, ok), 0x08));
        __m128i* q = reinterpret_cast<__m128i*>(p);
        const __m128i old = _mm_loadu_si128(q);
        _mm_storeu_si128(q,
                         _mm_blendv_epi8(old, _mm_or_si128(colour, _mm_and_si128(old, alpha)), m));
    }
    // The first n (1 to 16) of the sixteen pixels at p.
    __attribute__((target("avx2"), always_inline)) void sixteen(uint16_t* p, int n) const {
        const __m256i m = _mm256_cmpgt_epi16(
            _mm256_set1_epi16(int16_t(n)),
            _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        __m256i* q = reinterpret_cast<__m256i*>(p);
        const __m256i old = _mm256_loadu_si256(q);
        _mm256_storeu_si256(
            q,
            _mm256_blendv_epi8(old, _mm256_or_si256(colour16, _mm256_and_si256(old, alpha16)), m));
    }
};

// The depth tests of a span of a one-colour fill (no blend) into a 16-bit buffer and the fill
// in one pass: fillSpan16's words (the colour's bits, the alpha bits kept) stored to the pixels
// that pass. `tailRoom`: both rows' memory holds eight pixels from the last group on. Returns
// how many passed; `done`, the pixels drawn (the rest is the caller's).
template <host::PixelFormat F>
__attribute__((target("avx2,popcnt"))) int depthFill16Avx2(const DepthSpan& d, int n, uint16_t* fb,
                                                           uint32_t src, bool tailRoom, int& done) {
    const Fill16x8<F> fill(src);
    return depthLanes8(
        d, n, tailRoom,
        [&](int i, __m256i ok) __attribute__((target("avx2"), always_inline)) { fill(fb + i, ok); },
        done);
}

// depthFill16Avx2 of the rows of fillTriangle's triangle t from y on (edge functions `row`, the
// spans `spans`; the depth set-up d), in one call; `held`'s row written out ahead of each row's
// pixels. A row it leaves to the caller (one of more than 1024 pixels, or whose last pixels the
// rows' memory cannot hold eight of) ends the call. Returns that row (t.maxY + 1 after the
// last), with `row` and `spans` stepped to it. The edge functions fit 32 bits (edgesFit32).
template <host::PixelFormat F>
__attribute__((target("avx2,popcnt"))) int depthFillRows16Avx2(
    const TriangleSpans& t, const DepthSpan& d, uint8_t* fb, size_t fbRowBytes, uint16_t* zb,
    size_t zbStride, int rowEnd, uint32_t src, HeldRows* held, int y, int64_t (&row)[3],
    RowSpans& spans, uint64_t& drawn) {
    DepthSpan at = d;
    for (int e = 0; e < 3; ++e)
        at.dx[e] = t.dx[e];
    const Fill16x8<F> fill(src);
    const __m128i dx = _mm_setr_epi32(int32_t(t.dx[0]), int32_t(t.dx[1]), int32_t(t.dx[2]), 0);
    RowSpans32 rows(t, row);
    const int y0 = y, minX = t.minX, maxY = t.maxY;
    uint64_t count = 0;
    // The rows with the depth function as one compare (GreaterEqual) or as any; or, with
    // every pixel passing (Plain), as fills alone.
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // A fill's row of n pixels from x; false (nothing drawn) when the caller takes it.
    auto fillRow = [&](int y, int x, int n) __attribute__((target("avx2,popcnt"), always_inline)) {
        if (n > 1024 || ((n & 7) != 0 && x + ((n - 1) | 7) >= rowEnd))
            return false;
        if (held)
            held->writeOut(y, y);
        uint16_t* fbRow = reinterpret_cast<uint16_t*>(fb + size_t(y) * fbRowBytes) + x;
        if (n <= 16 && x + 15 < rowEnd) {
            fill.sixteen(fbRow, n);
        } else {
            int i = 0;
            for (; i + 8 <= n; i += 8)
                fill(fbRow + i, ones);
            if (i < n)
                fill(fbRow + i, _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), iota));
        }
        count += unsigned(n);
        return true;
    };
    // Plain fills' spans eight rows at a time.
    auto plainRows = [&]() __attribute__((target("avx2,popcnt"), always_inline)) {
        RowSpans32::Eight eight;
        if (!rows.eight(eight))
            return false;
        for (; y <= maxY; y += 8) {
            alignas(32) int32_t lo[8], hi[8];
            eight.spans(lo, hi);
            const int m = std::min(8, maxY - y + 1);
            for (int j = 0; j < m; ++j) {
                if (lo[j] > hi[j])
                    continue;
                if (!fillRow(y + j, minX + lo[j], hi[j] - lo[j] + 1)) {
                    y += j;
                    return true;
                }
            }
        }
        y = maxY + 1;
        return true;
    };
    auto rowsOf = [&](auto greaterEqual, auto plain)
        __attribute__((target("avx2,popcnt"), always_inline)) {
        const DepthLanes8 lanes(at);
        for (; y <= maxY; ++y, rows.step()) {
            int kLo, kHi;
            if (!rows.span(kLo, kHi))
                continue;
            const int x = minX + kLo, n = kHi - kLo + 1;
            if constexpr (decltype(plain)::value) {
                if (!fillRow(y, x, n))
                    break;
                continue;
            }
            if (n > 1024 || ((n & 7) != 0 && x + ((n - 1) | 7) >= rowEnd))
                break;
            if (held)
                held->writeOut(y, y);
            uint16_t* fbRow = reinterpret_cast<uint16_t*>(fb + size_t(y) * fbRowBytes) + x;
            int done = 0;
            auto out = [&](int i, __m256i ok) __attribute__((target("avx2"), always_inline)) {
                fill(fbRow + i, ok);
            };
            count += unsigned(lanes.span<decltype(out)&, decltype(greaterEqual)::value>(
                rows.w(kLo, dx), zb ? zb + size_t(y) * zbStride + size_t(x) : nullptr, n, true, out,
                done));
        }
    };
    // Without a depth row, every pixel passes the range test when every vertex depth lies at
    // least one inside it: a pixel's depth is its vertices' weighted by weights of at least 0
    // summing to 1 within a few roundings (under 0.05 of a step at any depth up to 65535).
    auto inside = [&](float z) { return z >= float(d.minZ + 1) && z <= float(d.maxZ - 1); };
    const bool plain = !zb && (!d.range || (inside(d.za) && inside(d.zb) && inside(d.zc)));
    if (plain) {
        if (!plainRows())
            rowsOf(std::false_type{}, std::true_type{});
    } else if (zb && d.func == 7) {
        rowsOf(std::true_type{}, std::false_type{});
    } else {
        rowsOf(std::false_type{}, std::false_type{});
    }
    drawn += count;
    if (y <= maxY)
        stepRows(t, y0, y, row, spans);
    return y;
}
#endif
}  // namespace

// The depth tests of a span's n pixels (depthSpanScalar), eight or four at a time where the
// edge functions fit 32 bits (`wide`).
int depthSpan(const DepthSpan& d, int n, uint8_t* pass, [[maybe_unused]] bool wide,
              [[maybe_unused]] bool avx2) {
#if defined(GE_HAVE_AVX2_ROWS)
    if (wide && avx2)
        return depthSpanAvx2(d, n, pass);
#endif
#if defined(__SSE2__)
    if (wide)
        return depthSpanSse2(d, 0, n, pass);
#endif
    return depthSpanScalar(d, 0, n, pass);
}

// The depth test of a span whose pixels all have depth z against the buffer row `zRow`:
// pass[i] set for those that pass, z written to them when `write`. Returns how many passed.
int constDepthSpan(uint16_t* zRow, int n, int z, int func, bool write, uint8_t* pass) {
    int passed = 0, i = 0;
#if defined(__SSE2__)
    // Unsigned 16-bit orders as signed ones of the values less 32768.
    const int orders = depthOrders(func);
    const __m128i flip = _mm_set1_epi16(-32768), zw = _mm_set1_epi16(int16_t(z));
    const __m128i zs = _mm_xor_si128(zw, flip), ones = _mm_set1_epi16(-1);
    const __m128i passLt = _mm_set1_epi16(int16_t(laneMask(orders & 1))),
                  passEq = _mm_set1_epi16(int16_t(laneMask(orders & 2))),
                  passGt = _mm_set1_epi16(int16_t(laneMask(orders & 4)));
    for (; i + 8 <= n; i += 8) {
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + i));
        const __m128i os = _mm_xor_si128(old, flip);
        const __m128i gt = _mm_cmpgt_epi16(zs, os), eq = _mm_cmpeq_epi16(zs, os);
        const __m128i lt = _mm_andnot_si128(_mm_or_si128(gt, eq), ones);
        const __m128i ok =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, passLt), _mm_and_si128(eq, passEq)),
                         _mm_and_si128(gt, passGt));
        if (write)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(zRow + i),
                             _mm_or_si128(_mm_and_si128(ok, zw), _mm_andnot_si128(ok, old)));
        const __m128i bytes = _mm_packs_epi16(ok, ok);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pass + i), bytes);
        const int bits = _mm_movemask_epi8(bytes) & 0xff;
        passed += int((0x4332322132212110ull >> (4 * (bits & 15))) & 0xf) +
                  int((0x4332322132212110ull >> (4 * (bits >> 4))) & 0xf);
    }
#endif
    for (; i < n; ++i) {
        const bool ok = compare(func, z, zRow[i]);
        if (ok && write)
            zRow[i] = uint16_t(z);
        pass[i] = ok ? 0xff : 0;
        passed += ok;
    }
    return passed;
}

// constDepthSpan without depth writes for depths lo and lo + 1 at once: pass[i] set for the
// pixels that pass with both. Returns how many passed, or -1 when a pixel passes with one of
// them only.
#if defined(GE_HAVE_AVX2_ROWS)
// twoDepthSpan's pixels sixteen at a time; returns the pixels done and adds those passed, or -1
// when a pixel passes with one depth only.
__attribute__((target("avx2,popcnt"))) int twoDepthSpanAvx2(const uint16_t* zRow, int n, int lo,
                                                            int func, uint8_t* pass, int& passed) {
    const int orders = depthOrders(func);
    const __m256i flip = _mm256_set1_epi16(-32768), ones = _mm256_set1_epi16(-1);
    const __m256i zLo = _mm256_xor_si256(_mm256_set1_epi16(int16_t(lo)), flip),
                  zHi = _mm256_xor_si256(_mm256_set1_epi16(int16_t(lo + 1)), flip);
    const __m256i passLt = _mm256_set1_epi16(int16_t(laneMask(orders & 1))),
                  passEq = _mm256_set1_epi16(int16_t(laneMask(orders & 2))),
                  passGt = _mm256_set1_epi16(int16_t(laneMask(orders & 4)));
    __m256i apart = _mm256_setzero_si256();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i os =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(zRow + i)), flip);
        __m256i ok[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i zs = k == 0 ? zLo : zHi;
            const __m256i gt = _mm256_cmpgt_epi16(zs, os), eq = _mm256_cmpeq_epi16(zs, os);
            const __m256i lt = _mm256_andnot_si256(_mm256_or_si256(gt, eq), ones);
            ok[k] = _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(lt, passLt), _mm256_and_si256(eq, passEq)),
                _mm256_and_si256(gt, passGt));
        }
        apart = _mm256_or_si256(apart, _mm256_xor_si256(ok[0], ok[1]));
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(ok[0], ok[0]), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pass + i), _mm256_castsi256_si128(bytes));
        passed += __builtin_popcount(unsigned(_mm256_movemask_epi8(ok[0]))) / 2;
    }
    return _mm256_testz_si256(apart, apart) ? i : -1;
}
#endif

int twoDepthSpan(const uint16_t* zRow, int n, int lo, int func, uint8_t* pass) {
    int passed = 0, i = 0;
#if defined(GE_HAVE_AVX2_ROWS)
    if (g_avx2 && g_vectorLanes.load(std::memory_order_relaxed) >= 8) {
        i = twoDepthSpanAvx2(zRow, n, lo, func, pass, passed);
        if (i < 0)
            return -1;
    }
#endif
#if defined(__SSE2__)
    const int orders = depthOrders(func);
    const __m128i flip = _mm_set1_epi16(-32768), ones = _mm_set1_epi16(-1);
    const __m128i zLo = _mm_xor_si128(_mm_set1_epi16(int16_t(lo)), flip),
                  zHi = _mm_xor_si128(_mm_set1_epi16(int16_t(lo + 1)), flip);
    const __m128i passLt = _mm_set1_epi16(int16_t(laneMask(orders & 1))),
                  passEq = _mm_set1_epi16(int16_t(laneMask(orders & 2))),
                  passGt = _mm_set1_epi16(int16_t(laneMask(orders & 4)));
    auto test = [&](__m128i zs, __m128i os) {
        const __m128i gt = _mm_cmpgt_epi16(zs, os), eq = _mm_cmpeq_epi16(zs, os);
        const __m128i lt = _mm_andnot_si128(_mm_or_si128(gt, eq), ones);
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, passLt), _mm_and_si128(eq, passEq)),
                            _mm_and_si128(gt, passGt));
    };
    __m128i apart = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i os =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + i)), flip);
        const __m128i ok = test(zLo, os);
        apart = _mm_or_si128(apart, _mm_xor_si128(ok, test(zHi, os)));
        const __m128i bytes = _mm_packs_epi16(ok, ok);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pass + i), bytes);
        const int bits = _mm_movemask_epi8(bytes) & 0xff;
        passed += int((0x4332322132212110ull >> (4 * (bits & 15))) & 0xf) +
                  int((0x4332322132212110ull >> (4 * (bits >> 4))) & 0xf);
    }
    if (_mm_movemask_epi8(apart) != 0)
        return -1;
#endif
    for (; i < n; ++i) {
        const bool ok = compare(func, lo, zRow[i]);
        if (ok != compare(func, lo + 1, zRow[i]))
            return -1;
        pass[i] = ok ? 0xff : 0;
        passed += ok;
    }
    return passed;
}

#if defined(GE_HAVE_AVX2_ROWS)
// constDepthSpan and fillSpan in one pass, eight pixels at a time. Returns how many passed.
template <bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) int constDepthFillAvx2(uint32_t* fb, uint16_t* zRow, int n,
                                                              int z, int func, bool write,
                                                              uint32_t src, uint32_t& lastD,
                                                              uint32_t& lastOut) {
    const int orders = depthOrders(func);
    const __m256i ones = _mm256_set1_epi32(-1), zv = _mm256_set1_epi32(z);
    const __m256i passLt = _mm256_set1_epi32(laneMask(orders & 1)),
                  passEq = _mm256_set1_epi32(laneMask(orders & 2)),
                  passGt = _mm256_set1_epi32(laneMask(orders & 4));
    // The blend's constant parts: s * a of each colour byte of src, and 255 - a.
    const uint32_t a = src >> 24;
    const __m256i srcTerm = _mm256_set1_epi64x(int64_t(uint64_t(src & 0xff) * a |
                                                       (uint64_t((src >> 8) & 0xff) * a << 16) |
                                                       (uint64_t((src >> 16) & 0xff) * a << 32)));
    const __m256i inverse = _mm256_set1_epi16(int16_t(255 - a));
    const __m256i by255 = _mm256_set1_epi16(int16_t(0x8081));
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    // The colours of the eight pixels from fb + at whose lanes of `ok` are set.
    auto colours = [&](int at, __m256i ok) __attribute__((target("avx2"), always_inline)) {
        __m256i* p = reinterpret_cast<__m256i*>(fb + at);
        const __m256i d = _mm256_loadu_si256(p);
        if constexpr (!AlphaBlend) {
            // Written, not blended: src's colour bytes over the destination's alpha byte.
            const __m256i out = _mm256_or_si256(_mm256_and_si256(d, alpha),
                                                _mm256_set1_epi32(int(src & 0xffffffu)));
            _mm256_storeu_si256(p, _mm256_blendv_epi8(d, out, ok));
            return;
        }
        // Every passing pixel holds the word blended last: the run goes on.
        const __m256i same = _mm256_cmpeq_epi32(d, _mm256_set1_epi32(int(lastD)));
        if (_mm256_testc_si256(same, ok)) {
            _mm256_storeu_si256(p, _mm256_blendv_epi8(d, _mm256_set1_epi32(int(lastOut)), ok));
            return;
        }
        // blendWord in 16-bit lanes: (s * a + d * (255 - a)) / 255 as (x * 0x8081) >> 23.
        const __m256i zero = _mm256_setzero_si256();
        auto mix = [&](__m256i d16) __attribute__((target("avx2"), always_inline)) {
            const __m256i x = _mm256_add_epi16(srcTerm, _mm256_mullo_epi16(d16, inverse));
            return _mm256_srli_epi16(_mm256_mulhi_epu16(x, by255), 7);
        };
        const __m256i out = _mm256_packus_epi16(mix(_mm256_unpacklo_epi8(d, zero)),
                                                mix(_mm256_unpackhi_epi8(d, zero)));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(d, _mm256_blendv_epi8(out, d, alpha), ok));
    };
    int passed = 0, i = 0;
    // Sixteen depths at a time, in 16-bit lanes: unsigned orders as signed ones of the values
    // less 32768.
    const __m256i flip = _mm256_set1_epi16(-32768), zw = _mm256_set1_epi16(int16_t(z));
    const __m256i zs = _mm256_xor_si256(zw, flip);
    // The lanes that pass, from those where the depth is greater and those where it is equal
    // (the order masks are all ones or all zeros: the same in lanes of any width).
    auto passing = [&](__m256i gt, __m256i eq) __attribute__((target("avx2"), always_inline)) {
        const __m256i lt = _mm256_andnot_si256(_mm256_or_si256(gt, eq), ones);
        return _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(lt, passLt), _mm256_and_si256(eq, passEq)),
            _mm256_and_si256(gt, passGt));
    };
    for (; i + 16 <= n; i += 16) {
        __m256i* zp = reinterpret_cast<__m256i*>(zRow + i);
        const __m256i old = _mm256_loadu_si256(zp);
        const __m256i os = _mm256_xor_si256(old, flip);
        const __m256i ok = passing(_mm256_cmpgt_epi16(zs, os), _mm256_cmpeq_epi16(zs, os));
        const unsigned bits = unsigned(_mm256_movemask_epi8(ok));
        if (bits == 0)
            continue;
        if (write)
            _mm256_storeu_si256(zp, _mm256_blendv_epi8(old, zw, ok));
        passed += __builtin_popcount(bits) / 2;
        if (bits & 0xffffu)
            colours(i, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(ok)));
        if (bits >> 16)
            colours(i + 8, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(ok, 1)));
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i old =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + i)));
        const __m256i ok = passing(_mm256_cmpgt_epi32(zv, old), _mm256_cmpeq_epi32(zv, old));
        const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(ok));
        if (bits == 0)
            continue;
        if (write) {
            const __m256i nz = _mm256_blendv_epi8(old, zv, ok);
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(nz, nz), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(zRow + i), _mm256_castsi256_si128(packed));
        }
        passed += __builtin_popcount(unsigned(bits));
        colours(i, ok);
    }
    for (; i < n; ++i) {
        if (!compare(func, z, zRow[i]))
            continue;
        if (write)
            zRow[i] = uint16_t(z);
        ++passed;
        if (fb[i] != lastD) {
            lastD = fb[i];
            lastOut = fastOut<AlphaBlend>(src, lastD);
        }
        fb[i] = lastOut;
    }
    return passed;
}
#endif

// A layer of one colour `src` at one depth `z` (or without a depth test): each passing pixel
// becomes fastOut(src, pixel) and takes z when `write`. The colour is blended once per
// distinct destination word.
template <bool AlphaBlend>
struct ConstLayer {
    uint32_t src;
    bool test, write;
    int func, z;
    bool avx2;
    uint32_t lastD = 0, lastOut = fastOut<AlphaBlend>(src, 0);
    // A pixel of rows held as runs.
    HeldRows::Result operator()(uint32_t word, uint16_t old) {
        const bool pass = !test || compare(func, z, old);
        if (pass && word != lastD) {
            lastD = word;
            lastOut = fastOut<AlphaBlend>(src, word);
        }
        return HeldRows::Result{pass ? lastOut : word, pass && test && write ? uint16_t(z) : old,
                                pass};
    }
    // Pixels [x0, x1] of row y in memory; returns how many passed.
    uint64_t fill(const RasterSetup& s, int y, int x0, int x1) {
        uint32_t* fb = reinterpret_cast<uint32_t*>(s.fb + size_t(y) * s.fbStride * 4) + x0;
        uint16_t* zRow = test ? s.zb + size_t(y) * s.zbStride + size_t(x0) : nullptr;
        uint64_t drawn = 0;
        uint8_t pass[1024 + 8];
        for (int left = x0; left <= x1;) {
            // At most 1024 pixels at a time.
            const int n = std::min(x1 - left + 1, 1024);
            if (!test) {
                fillSpan<AlphaBlend>(fb, n, src, nullptr, lastD, lastOut);
                drawn += uint64_t(n);
            } else {
#if defined(GE_HAVE_AVX2_ROWS)
                if (avx2)
                    drawn += uint64_t(constDepthFillAvx2<AlphaBlend>(fb, zRow, n, z, func, write,
                                                                     src, lastD, lastOut));
                else
#endif
                {
                    const int passed = constDepthSpan(zRow, n, z, func, write, pass);
                    if (passed)
                        fillSpan<AlphaBlend>(fb, n, src, passed == n ? nullptr : pass, lastD,
                                             lastOut);
                    drawn += uint64_t(passed);
                }
                zRow += n;
            }
            fb += n;
            left += n;
        }
        return drawn;
    }
};

// ConstLayer's rows held as runs for a 16-bit frame buffer in format F: each passing pixel
// becomes pixel16(pixel, src).
template <host::PixelFormat F, bool AlphaBlend>
struct ConstLayer16 {
    uint32_t src;
    bool test, write;
    int func, z;
    uint16_t lastD = 0, lastOut = pixel16<F, AlphaBlend>(0, src);
    HeldRows::Result operator()(uint32_t word, uint16_t old) {
        const bool pass = !test || compare(func, z, old);
        if (pass && uint16_t(word) != lastD) {
            lastD = uint16_t(word);
            lastOut = pixel16<F, AlphaBlend>(lastD, src);
        }
        return HeldRows::Result{pass ? lastOut : word, pass && test && write ? uint16_t(z) : old,
                                pass};
    }
    // Pixels [x0, x1] of row y in memory; returns how many passed.
    uint64_t fill(const RasterSetup& s, int y, int x0, int x1);
};

namespace {
// fillSpan for a 16-bit frame buffer: fb[i] = pixel16(fb[i], src) for the n pixels whose
// pass[i] is set (all when pass is null). Runs of the destination word blended last are
// written eight at a time; other groups are blended in lanes.
template <host::PixelFormat F, bool AlphaBlend>
void fillSpan16(uint16_t* fb, int n, uint32_t src, const uint8_t* pass, uint16_t& lastD,
                uint16_t& lastOut) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi32(-1), colour = _mm_set1_epi32(int(src));
    for (; i + 8 <= n; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(fb + i);
        const __m128i d = _mm_loadu_si128(p);
        __m128i m = ones;
        if (pass) {
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pass + i));
            m = _mm_unpacklo_epi8(b, b);
            if (_mm_movemask_epi8(m) == 0)
                continue;
        }
        const __m128i same = _mm_cmpeq_epi16(d, _mm_set1_epi16(int16_t(lastD)));
        if (_mm_movemask_epi8(_mm_andnot_si128(same, m)) == 0) {
            const __m128i out = _mm_set1_epi16(int16_t(lastOut));
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d)));
            continue;
        }
        // Four pixels a half, their masks widened to 32-bit lanes.
        write4x16<F, AlphaBlend>(reinterpret_cast<uint8_t*>(fb + i), colour,
                                 _mm_unpacklo_epi16(m, m));
        write4x16<F, AlphaBlend>(reinterpret_cast<uint8_t*>(fb + i + 4), colour,
                                 _mm_unpackhi_epi16(m, m));
        // The last pixel's old word starts the next run.
        lastD = uint16_t(_mm_extract_epi16(d, 7));
        lastOut = pixel16<F, AlphaBlend>(lastD, src);
    }
#endif
    for (; i < n; ++i) {
        if (pass && !pass[i])
            continue;
        if (fb[i] != lastD) {
            lastD = fb[i];
            lastOut = pixel16<F, AlphaBlend>(lastD, src);
        }
        fb[i] = lastOut;
    }
}
}  // namespace

template <host::PixelFormat F, bool AlphaBlend>
uint64_t ConstLayer16<F, AlphaBlend>::fill(const RasterSetup& s, int y, int x0, int x1) {
    uint16_t* fb = reinterpret_cast<uint16_t*>(s.fb + size_t(y) * s.fbStride * 2) + x0;
    uint16_t* zRow = test ? s.zb + size_t(y) * s.zbStride + size_t(x0) : nullptr;
    uint64_t drawn = 0;
    uint8_t pass[1024 + 8];
    for (int left = 0, count = x1 - x0 + 1; left < count;) {
        // At most 1024 pixels at a time.
        const int n = std::min(count - left, 1024);
        int passed = n;
        if (zRow)
            passed = constDepthSpan(zRow + left, n, z, func, write, pass);
        if (passed)
            fillSpan16<F, AlphaBlend>(fb + left, n, src, passed == n ? nullptr : pass, lastD,
                                      lastOut);
        drawn += uint64_t(passed);
        left += n;
    }
    return drawn;
}

#if defined(__SSE2__)
namespace {
// twoDepthSpan and fillSpan16 in one pass, eight pixels at a time, for the n pixels from fb and
// zRow: a group whose pixels pass alike with lo and lo + 1 takes that result, any other its
// pixels' depths (`d`, at the span's first pixel, without writes). With `tail`, the last
// pixels, fewer than eight, go in lanes of their own (the rows' memory holds eight). Returns
// the pixels done (n, or its whole groups of eight) and adds those passed to `passed`.
template <host::PixelFormat F, bool AlphaBlend>
int twoDepthFill16(uint16_t* fb, const uint16_t* zRow, int n, int lo, const DepthSpan& d, bool tail,
                   uint32_t src, uint16_t& lastD, uint16_t& lastOut, uint64_t& passed) {
    const int orders = depthOrders(d.func);
    const __m128i flip = _mm_set1_epi16(-32768), ones = _mm_set1_epi16(-1);
    const __m128i zLo = _mm_xor_si128(_mm_set1_epi16(int16_t(lo)), flip),
                  zHi = _mm_xor_si128(_mm_set1_epi16(int16_t(lo + 1)), flip);
    const __m128i passLt = _mm_set1_epi16(int16_t(laneMask(orders & 1))),
                  passEq = _mm_set1_epi16(int16_t(laneMask(orders & 2))),
                  passGt = _mm_set1_epi16(int16_t(laneMask(orders & 4)));
    const __m128i iota = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i colour = _mm_set1_epi32(int(src));
    auto test = [&](__m128i zs, __m128i os) {
        const __m128i gt = _mm_cmpgt_epi16(zs, os), eq = _mm_cmpeq_epi16(zs, os);
        const __m128i lt = _mm_andnot_si128(_mm_or_si128(gt, eq), ones);
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, passLt), _mm_and_si128(eq, passEq)),
                            _mm_and_si128(gt, passGt));
    };
    int i = 0;
    for (; i < n; i += 8) {
        __m128i live = ones;
        if (i + 8 > n) {
            if (!tail)
                break;
            live = _mm_cmpgt_epi16(_mm_set1_epi16(int16_t(n - i)), iota);
        }
        const __m128i os =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zRow + i)), flip);
        __m128i m = _mm_and_si128(test(zLo, os), live);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_xor_si128(m, test(zHi, os)), live)) != 0) {
            // The pixels' own depths decide.
            DepthSpan at = d;
            for (int e = 0; e < 3; ++e)
                at.w[e] = d.w[e] + int64_t(i) * d.dx[e];
            at.zRow = const_cast<uint16_t*>(zRow + i);
            alignas(16) uint8_t pass[8] = {};
            depthSpanScalar(at, 0, std::min(8, n - i), pass);
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pass));
            m = _mm_unpacklo_epi8(b, b);
        }
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(m, m)) & 0xff;
        if (bits == 0)
            continue;
        passed += ((0x4332322132212110ull >> (4 * (bits & 15))) & 0xf) +
                  ((0x4332322132212110ull >> (4 * (bits >> 4))) & 0xf);
        __m128i* p = reinterpret_cast<__m128i*>(fb + i);
        const __m128i old = _mm_loadu_si128(p);
        const __m128i same = _mm_cmpeq_epi16(old, _mm_set1_epi16(int16_t(lastD)));
        if (_mm_movemask_epi8(_mm_andnot_si128(same, m)) == 0) {
            const __m128i out = _mm_set1_epi16(int16_t(lastOut));
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, old)));
            continue;
        }
        write4x16<F, AlphaBlend>(reinterpret_cast<uint8_t*>(fb + i), colour,
                                 _mm_unpacklo_epi16(m, m));
        write4x16<F, AlphaBlend>(reinterpret_cast<uint8_t*>(fb + i + 4), colour,
                                 _mm_unpackhi_epi16(m, m));
        // The last pixel's old word starts the next run.
        lastD = uint16_t(_mm_extract_epi16(old, 7));
        lastOut = pixel16<F, AlphaBlend>(lastD, src);
    }
    return std::min(i, n);
}

#if defined(GE_HAVE_AVX2_ROWS)
// twoDepthFill16 sixteen pixels at a time.
template <host::PixelFormat F, bool AlphaBlend>
__attribute__((target("avx2,popcnt"))) int twoDepthFill16Avx2(uint16_t* fb, const uint16_t* zRow,
                                                              int n, int lo, const DepthSpan& d,
                                                              bool tail, uint32_t src,
                                                              uint16_t& lastD, uint16_t& lastOut,
                                                              uint64_t& passed) {
    const int orders = depthOrders(d.func);
    const __m256i flip = _mm256_set1_epi16(-32768), ones = _mm256_set1_epi16(-1);
    const __m256i zLo = _mm256_xor_si256(_mm256_set1_epi16(int16_t(lo)), flip),
                  zHi = _mm256_xor_si256(_mm256_set1_epi16(int16_t(lo + 1)), flip);
    const __m256i passLt = _mm256_set1_epi16(int16_t(laneMask(orders & 1))),
                  passEq = _mm256_set1_epi16(int16_t(laneMask(orders & 2))),
                  passGt = _mm256_set1_epi16(int16_t(laneMask(orders & 4)));
    const __m256i iota = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i colour = _mm_set1_epi32(int(src));
    auto test = [&](__m256i zs, __m256i os) __attribute__((target("avx2"), always_inline)) {
        const __m256i gt = _mm256_cmpgt_epi16(zs, os), eq = _mm256_cmpeq_epi16(zs, os);
        const __m256i lt = _mm256_andnot_si256(_mm256_or_si256(gt, eq), ones);
        return _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(lt, passLt), _mm256_and_si256(eq, passEq)),
            _mm256_and_si256(gt, passGt));
    };
    int i = 0;
    for (; i < n; i += 16) {
        __m256i live = ones;
        if (i + 16 > n) {
            if (!tail)
                break;
            live = _mm256_cmpgt_epi16(_mm256_set1_epi16(int16_t(n - i)), iota);
        }
        const __m256i os =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(zRow + i)), flip);
        __m256i m = _mm256_and_si256(test(zLo, os), live);
        const __m256i apart = _mm256_and_si256(_mm256_xor_si256(m, test(zHi, os)), live);
        if (!_mm256_testz_si256(apart, apart)) {
            // The pixels' own depths decide.
            DepthSpan at = d;
            for (int e = 0; e < 3; ++e)
                at.w[e] = d.w[e] + int64_t(i) * d.dx[e];
            at.zRow = const_cast<uint16_t*>(zRow + i);
            alignas(16) uint8_t pass[16] = {};
            depthSpanScalar(at, 0, std::min(16, n - i), pass);
            m = _mm256_cvtepi8_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(pass)));
        }
        const unsigned bits = unsigned(_mm256_movemask_epi8(m));
        if (bits == 0)
            continue;
        passed += uint64_t(__builtin_popcount(bits) / 2);
        __m256i* p = reinterpret_cast<__m256i*>(fb + i);
        const __m256i old = _mm256_loadu_si256(p);
        const __m256i same = _mm256_cmpeq_epi16(old, _mm256_set1_epi16(int16_t(lastD)));
        if (_mm256_testc_si256(same, m)) {
            _mm256_storeu_si256(p, _mm256_blendv_epi8(old, _mm256_set1_epi16(int16_t(lastOut)), m));
            continue;
        }
        const __m128i mLo = _mm256_castsi256_si128(m), mHi = _mm256_extracti128_si256(m, 1);
        auto* q = reinterpret_cast<uint8_t*>(fb + i);
        write4x16<F, AlphaBlend>(q, colour, _mm_unpacklo_epi16(mLo, mLo));
        write4x16<F, AlphaBlend>(q + 8, colour, _mm_unpackhi_epi16(mLo, mLo));
        write4x16<F, AlphaBlend>(q + 16, colour, _mm_unpacklo_epi16(mHi, mHi));
        write4x16<F, AlphaBlend>(q + 24, colour, _mm_unpackhi_epi16(mHi, mHi));
        // The last pixel's old word starts the next run.
        lastD = uint16_t(_mm256_extract_epi16(old, 15));
        lastOut = pixel16<F, AlphaBlend>(lastD, src);
    }
    return std::min(i, n);
}
#endif
}  // namespace
#endif

// Triangles whose every pixel passing the depth tests gets one colour `src` (one colour at
// every vertex, no texture or a texture of one texel value): only the depth is worked out per
// pixel, with the fast triangles' expression, and the colour is blended once per distinct
// destination word.
template <bool Persp, bool AlphaBlend, host::PixelFormat F>
void Rasterizer::fillTriangle(const TriangleSpans& t, uint32_t src) {
    constexpr bool k32 = F == host::PixelFormat::P8888;
    const RasterSetup& s = s_;
    const ScreenVertex &a = *t.a, &b = *t.b, &c = *t.c;
    DepthSpan d{};
    d.invArea = t.invArea;
    d.za = a.z;
    d.zb = b.z;
    d.zc = c.z;
    // Every depth is inside 0..65535: a range of all of it passes them all.
    d.range = Persp && (s.minZ > 0 || s.maxZ < 65535);
    d.minZ = s.minZ;
    d.maxZ = s.maxZ;
    d.func = s.depthFunc;
    d.write = s.depthWrite;
    bool depth = d.range || s.depthTest;
    // One depth at every vertex that every pixel gets: the range test is decided once and the
    // depth test compares with that depth.
    int zConst = -1, zLo = -1;
    if (depth && a.z == b.z && a.z == c.z) {
        int lo = constDepthOf(a.z);
        if (lo < 0)
            lo = uniformDepthOf(t);
        if (lo >= 0) {
            if (d.range && (lo < s.minZ || lo > s.maxZ))
                return;
            d.range = false;
            depth = s.depthTest;
            zConst = lo;
        } else if (!d.write) {
            // Two depths, lo and lo + 1, the range test decides alike: a span's depth tests
            // by both that agree give its pixels' (the depth is not written).
            zLo = twoDepthsOf(a.z);
            auto inRange = [&](int z) { return z >= s.minZ && z <= s.maxZ; };
            if (zLo >= 0 && d.range && inRange(zLo) != inRange(zLo + 1))
                zLo = -1;
            if (zLo >= 0) {
                if (d.range && !inRange(zLo))
                    return;
                d.range = false;
                depth = s.depthTest;
            }
        }
    }
    const bool wide = depth && edgesFit32(t);
#if defined(GE_HAVE_AVX2_ROWS)
    const bool avx2 = g_avx2 && g_vectorLanes.load(std::memory_order_relaxed) >= 8;
#else
    const bool avx2 = false;
#endif
    ConstLayer<AlphaBlend> layer{src, depth, d.write, d.func, zConst, avx2};
    // 16-bit targets: the destination word blended last and what it became.
    uint16_t lastD16 = 0, lastOut16 = pixel16 < k32 ? host::PixelFormat::P5650 : F,
             AlphaBlend > (0, src);
    // Rows held as runs (16-bit targets): the layer at its one depth, or at the lower of two
    // (without depth writes).
    constexpr host::PixelFormat F16 = k32 ? host::PixelFormat::P5650 : F;
    ConstLayer16<F16, AlphaBlend> layer16{src, depth, d.write, d.func, zConst};
    ConstLayer16<F16, AlphaBlend> layerLo16{src, true, false, d.func, zLo};
    uint8_t pass[1024 + 8];
    uint64_t drawn = 0;
    [[maybe_unused]] const int rowEnd16 = std::min(s.fbStride, s.zbStride);
    int64_t row[3] = {t.row[0], t.row[1], t.row[2]};
    RowSpans spans(t);
#if defined(GE_HAVE_AVX2_ROWS)
    // Varying depths of an unblended fill into a 16-bit target: the rows in one call.
    const bool fillRows =
        !k32 && !AlphaBlend && zConst < 0 && zLo < 0 && wide && avx2 && RowSpans32::fits(t);
#endif
    for (int y = t.minY; y <= t.maxY;
         ++y, row[0] += t.dy[0], row[1] += t.dy[1], row[2] += t.dy[2], spans.step()) {
#if defined(GE_HAVE_AVX2_ROWS)
        if (fillRows) {
            y = depthFillRows16Avx2<F16>(t, d, s.fb, size_t(s.fbStride) * 2,
                                         s.depthTest ? s.zb : nullptr, size_t(s.zbStride), rowEnd16,
                                         src, held_, y, row, spans, drawn);
            if (y > t.maxY)
                break;
        }
#endif
        int64_t kLo, kHi;
        if (!spans.span(kLo, kHi))
            continue;
        const int x0 = t.minX + int(kLo);
        uint8_t* fbRow = s.fb + size_t(y) * s.fbStride * size_t(k32 ? 4 : 2);
        if constexpr (k32) {
            if (held_) {
                // Held runs take the span when it lies inside them and its depth is one value.
                if ((!depth || zConst >= 0) && held_->apply(y, x0, t.minX + int(kHi), layer, drawn))
                    continue;
                held_->writeOut(y, y);
            }
            if (!depth || zConst >= 0) {
                drawn += layer.fill(s, y, x0, t.minX + int(kHi));
                continue;
            }
        } else {
            if (held_) {
                // Held runs take the span when it lies inside them and each run's depth decides
                // alike for every pixel: one depth, or two (lo, lo + 1) that agree.
                const int x1 = t.minX + int(kHi);
                const bool held =
                    !depth || zConst >= 0
                        ? held_->apply(y, x0, x1, layer16, drawn)
                        : zLo >= 0 && s.depthTest &&
                              held_->eachDepth(y, x0, x1,
                                               [&](uint16_t old) {
                                                   return compare(d.func, zLo, old) ==
                                                          compare(d.func, zLo + 1, old);
                                               }) &&
                              held_->apply(y, x0, x1, layerLo16, drawn);
                if (held)
                    continue;
                held_->writeOut(y, y);
            }
        }
        if (!k32 && (!depth || zConst >= 0)) {
            drawn += layer16.fill(s, y, x0, t.minX + int(kHi));
            continue;
        }
        int64_t left = kLo;
        while (left <= kHi) {
            // At most 1024 pixels at a time.
            int n = int(std::min<int64_t>(kHi - left + 1, 1024));
            for (int e = 0; e < 3; ++e) {
                d.w[e] = row[e] + left * t.dx[e];
                d.dx[e] = t.dx[e];
            }
            d.zRow = s.depthTest ? s.zb + size_t(y) * s.zbStride + size_t(t.minX + left) : nullptr;
            d.room = s.zbStride - (t.minX + int(left));
            // The span's first `done` pixels are drawn: steps past them; false when none is left.
            [[maybe_unused]] auto drawnUpTo = [&](int done) {
                left += done;
                n -= done;
                if (n == 0)
                    return false;
                for (int e = 0; e < 3; ++e)
                    d.w[e] += done * t.dx[e];
                if (d.zRow)
                    d.zRow += done;
                d.room -= done;
                return true;
            };
#if defined(__SSE2__)
            if (!k32 && zLo >= 0 && d.zRow) {
                // The depth tests and the fill in one pass; the last pixels as below when the
                // rows' memory holds no eight.
                const int x = t.minX + int(left);
                uint16_t* fb16 = reinterpret_cast<uint16_t*>(fbRow) + x;
                int done = 0;
#if defined(GE_HAVE_AVX2_ROWS)
                if (avx2)
                    done = twoDepthFill16Avx2<F16, AlphaBlend>(fb16, d.zRow, n, zLo, d,
                                                               x + ((n - 1) | 15) < rowEnd16, src,
                                                               lastD16, lastOut16, drawn);
#endif
                if (done < n) {
                    DepthSpan rest = d;
                    for (int e = 0; e < 3; ++e)
                        rest.w[e] += done * t.dx[e];
                    done += twoDepthFill16<F16, AlphaBlend>(
                        fb16 + done, d.zRow + done, n - done, zLo, rest,
                        x + done + ((n - done - 1) | 7) < rowEnd16, src, lastD16, lastOut16, drawn);
                }
                if (!drawnUpTo(done))
                    continue;
            }
#endif
#if defined(GE_HAVE_AVX2_ROWS)
            if (!k32 && !AlphaBlend && zLo < 0 && wide && avx2) {
                // Varying depths: the tests and the fill in one pass; the last pixels as below
                // when the rows' memory holds no eight.
                const int x = t.minX + int(left);
                int done = 0;
                drawn += uint64_t(depthFill16Avx2<F16>(d, n, reinterpret_cast<uint16_t*>(fbRow) + x,
                                                       src, x + ((n - 1) | 7) < rowEnd16, done));
                if (!drawnUpTo(done))
                    continue;
            }
#endif
            int passed = -1;
            if (zLo >= 0)
                passed = twoDepthSpan(d.zRow, n, zLo, d.func, pass);
            if (passed < 0)
                passed = depthSpan(d, n, pass, wide, avx2);
            if (passed) {
                const uint8_t* which = passed == n ? nullptr : pass;
                uint8_t* at = fbRow + size_t(t.minX + left) * (k32 ? 4 : 2);
                if constexpr (k32)
                    fillSpan<AlphaBlend>(reinterpret_cast<uint32_t*>(at), n, src, which,
                                         layer.lastD, layer.lastOut);
                else
                    fillSpan16<F, AlphaBlend>(reinterpret_cast<uint16_t*>(at), n, src, which,
                                              lastD16, lastOut16);
            }
            drawn += uint64_t(passed);
            left += n;
        }
    }
    pixels += drawn;
}

namespace {
// The span of triangle t in row y of its box: RowSpans stepped to that row.
bool rowSpanAt(const TriangleSpans& t, int y, int64_t& kLo, int64_t& kHi) {
    TriangleSpans at = t;
    for (int e = 0; e < 3; ++e)
        at.row[e] += int64_t(y - t.minY) * t.dy[e];
    return RowSpans(at).span(kLo, kHi);
}

// Whether triangles t[0] and t[1] are the two halves of an axis-aligned rectangle: their
// corners four points on two columns and two rows, each triangle missing the corner opposite
// the other's. The halves' edge functions along the shared diagonal are then each other's
// negation and their top-left biases sum to one, so every pixel of the rectangle is in exactly
// one of them: each row of the rectangle is one span, the same in every row.
bool rectangleHalves(const TriangleSpans (&t)[2]) {
    const int64_t x0 = t[0].x[0], y0 = t[0].y[0];
    int64_t x1 = x0, y1 = y0;
    for (const TriangleSpans& h : t)
        for (int i = 0; i < 3; ++i) {
            if (h.x[i] != x0)
                x1 = h.x[i];
            if (h.y[i] != y0)
                y1 = h.y[i];
        }
    int missing[2];
    for (int k = 0; k < 2; ++k) {
        unsigned corners = 0;
        for (int i = 0; i < 3; ++i) {
            const int64_t x = t[k].x[i], y = t[k].y[i];
            if ((x != x0 && x != x1) || (y != y0 && y != y1))
                return false;
            corners |= 1u << ((x == x1 ? 1 : 0) | (y == y1 ? 2 : 0));
        }
        if (__builtin_popcount(corners) != 3)
            return false;
        missing[k] = __builtin_ctz(~corners & 15u);
    }
    return x1 != x0 && y1 != y0 && missing[0] == (missing[1] ^ 3);
}
// Calls row(y, x0, x1, n) for each row of triangles t[0] and t[1] with the n (1 or 2) spans
// [x0[k], x1[k]] they cover there, in list order, until it returns false; spans that meet are
// one (they share no pixel). Returns whether every row was taken.
template <class Row>
bool eachPairRow(const TriangleSpans (&t)[2], Row&& row) {
    const int top = std::min(t[0].minY, t[1].minY), bottom = std::max(t[0].maxY, t[1].maxY);
    if (rectangleHalves(t)) {
        // The pair's pixels in row y as one span [x0, x1] (1), none (0) or otherwise (2).
        auto rowOf = [&](int y, int& x0, int& x1) {
            int n = 0, lo[2] = {0, 0}, hi[2] = {-1, -1};
            for (const TriangleSpans& h : t) {
                int64_t kLo, kHi;
                if (y >= h.minY && y <= h.maxY && rowSpanAt(h, y, kLo, kHi)) {
                    lo[n] = h.minX + int(kLo);
                    hi[n] = h.minX + int(kHi);
                    ++n;
                }
            }
            if (n == 2 && (hi[0] + 1 == lo[1] || hi[1] + 1 == lo[0])) {
                lo[0] = std::min(lo[0], lo[1]);
                hi[0] = std::max(hi[0], hi[1]);
                n = 1;
            }
            x0 = lo[0];
            x1 = hi[0];
            return n;
        };
        // The rows with pixels, from the first to the last: the rectangle's, one span each.
        int first = top, last = bottom, x0 = 0, x1 = -1, n0 = 0, n1 = 0;
        while (first <= bottom && (n0 = rowOf(first, x0, x1)) == 0)
            ++first;
        int lx0 = 0, lx1 = -1;
        while (last >= first && (n1 = rowOf(last, lx0, lx1)) == 0)
            --last;
        if (first > bottom)
            return true;
        if (n0 == 1 && n1 == 1 && lx0 == x0 && lx1 == x1) {
            for (int y = first; y <= last; ++y)
                if (!row(y, &x0, &x1, 1))
                    return false;
            return true;
        }
    }
    RowSpans spans[2] = {RowSpans(t[0]), RowSpans(t[1])};
    for (int y = top; y <= bottom; ++y) {
        int x0[2], x1[2], n = 0;
        for (int k = 0; k < 2; ++k) {
            if (y < t[k].minY || y > t[k].maxY)
                continue;
            int64_t kLo, kHi;
            if (spans[k].span(kLo, kHi)) {
                x0[n] = t[k].minX + int(kLo);
                x1[n] = t[k].minX + int(kHi);
                ++n;
            }
            spans[k].step();
        }
        if (n == 2 && (x1[0] + 1 == x0[1] || x1[1] + 1 == x0[0])) {
            x0[0] = std::min(x0[0], x0[1]);
            x1[0] = std::max(x1[0], x1[1]);
            n = 1;
        }
        if (n > 0 && !row(y, x0, x1, n))
            return false;
    }
    return true;
}
}  // namespace

// The rows eachPairRow gave, kept for a second walk.
struct PairRows {
    static constexpr int kMax = 512;
    int count = 0;
    int y[kMax], n[kMax], x0[kMax][2], x1[kMax][2];
    // Keeps a row; false when there is no room.
    bool keep(int row, const int* a, const int* b, int spans) {
        if (count == kMax)
            return false;
        y[count] = row;
        n[count] = spans;
        for (int k = 0; k < spans; ++k) {
            x0[count][k] = a[k];
            x1[count][k] = b[k];
        }
        ++count;
        return true;
    }
};

template <class Layer>
void Rasterizer::fillPair(const TriangleSpans (&t)[2], Layer& layer, const PairRows* kept) {
    uint64_t drawn = 0;
    HeldRows::Recent recent;
    auto fill = [&](int y, const int* x0, const int* x1, int n) __attribute__((always_inline)) {
        for (int k = 0; k < n; ++k) {
            if (n == 1 ? held_->applyAsRecent(y, x0[k], x1[k], layer, drawn, recent)
                       : held_->apply(y, x0[k], x1[k], layer, drawn))
                continue;
            held_->writeOut(y, y);
            drawn += layer.fill(s_, y, x0[k], x1[k]);
        }
        return true;
    };
    if (kept) {
        for (int i = 0; i < kept->count; ++i)
            fill(kept->y[i], kept->x0[i], kept->x1[i], kept->n[i]);
    } else {
        eachPairRow(t, fill);
    }
    pixels += drawn;
}

bool Rasterizer::firstOfPair() {
    if (!pending_)
        return false;
    if (pending_->state == PendingRuns::State::Probe) {
        pending_->state = PendingRuns::State::Off;
        return true;
    }
    drawPending();
    return false;
}

void Rasterizer::drawPending() {
#if defined(GE_HAVE_AVX2_ROWS)
    if (!pending_ || pending_->state != PendingRuns::State::Kept)
        return;
    PendingRuns& pr = *pending_;
    pr.state = PendingRuns::State::Off;
    const RasterSetup& s = s_;
    auto decide = [&](uint16_t old) {
        const bool pass = compare(s.depthFunc, pr.heldLo, old);
        return pass == compare(s.depthFunc, pr.heldHi, old) ? int(pass) : -1;
    };
    RowSpans spans(pr.t);
    int64_t row[3] = {pr.t.row[0], pr.t.row[1], pr.t.row[2]};
    uint64_t drawn = 0;
    auto rows = [&](auto blend) {
        constexpr bool B = decltype(blend)::value;
        using host::PixelFormat;
        const int y = pr.t.minY;
        if (s.fbFormat == PixelFormat::P5650)
            texelRows16<PixelFormat::P5650, B>(pr.job, y, row, spans, decide, drawn);
        else if (s.fbFormat == PixelFormat::P5551)
            texelRows16<PixelFormat::P5551, B>(pr.job, y, row, spans, decide, drawn);
        else
            texelRows16<PixelFormat::P4444, B>(pr.job, y, row, spans, decide, drawn);
    };
    if (s.fastAlphaBlend)
        rows(std::true_type{});
    else
        rows(std::false_type{});
    pixels += drawn;
#endif
}

bool Rasterizer::texelRunPair(const ScreenVertex* p, const ScreenVertex* q) {
#if defined(GE_HAVE_AVX2_ROWS)
    const RasterSetup& s = s_;
    if (!held_ || !s.fast16 || s.clear || s.fog || s.secondary || !s.textured ||
        !s.prepared.fixedLevel() || !g_avx2 || g_vectorLanes.load(std::memory_order_relaxed) < 8)
        return false;
    // The second takes fastTriangle's way as the first, a texel to a pixel, or draws nothing:
    // one w at every vertex (tested first: a model's triangles are not) and nearest texels.
    if (!s.through && !(q[0].invW == q[1].invW && q[0].invW == q[2].invW))
        return false;
    host::PreparedTexture::Level level;
    TriangleSpans tq;
    uint32_t src;
    bool drawsNothing = false;
    if (!s.prepared.singleLevel(0.0f, level) || level.linear ||
        !triangleSpans(q[0], q[1], q[2], tq) || oneColour(tq, level, src, drawsNothing) ||
        drawsNothing)
        return false;
    // The first is kept, not drawn, when every row of it is a run.
    PendingRuns pending;
    pending_ = &pending;
    triangle(p[0], p[1], p[2]);
    if (pending.state != PendingRuns::State::Kept) {
        pending_ = nullptr;
        return false;
    }
    triangle(q[0], q[1], q[2]);
    drawPending();
    pending_ = nullptr;
    return true;
#else
    (void)p;
    (void)q;
    return false;
#endif
}

bool Rasterizer::trianglePair(const ScreenVertex* p, const ScreenVertex* q) {
    const RasterSetup& s = s_;
    if (!held_ || !(s.fast || s.fast16) || s.clear || s.fog || s.secondary ||
        (s.textured && !s.prepared.fixedLevel()))
        return false;
    const float z = p[0].z;
    for (int i = 0; i < 3; ++i)
        if (!(p[i].z == z && q[i].z == z))
            return false;
    TriangleSpans t[2];
    if (!triangleSpans(p[0], p[1], p[2], t[0]) || !triangleSpans(q[0], q[1], q[2], t[1]))
        return false;
    host::PreparedTexture::Level level;
    if (s.textured && !s.prepared.singleLevel(0.0f, level))
        return false;
    uint32_t src[2];
    bool drawsNothing;
    if (!oneColour(t[0], level, src[0], drawsNothing) ||
        !oneColour(t[1], level, src[1], drawsNothing) || src[0] != src[1])
        return false;
    // The depth as fillTriangle works it out: a depth test needs one depth for every pixel,
    // or, in 16-bit targets without depth writes, two (lo and lo + 1) that every held run
    // under the spans tests alike (its depth stays, so the memory's pixels do too).
    const bool range = !s.through && (s.minZ > 0 || s.maxZ < 65535);
    int zConst = -1;
    PairRows* kept = nullptr;
    PairRows rows;
    if (range || s.depthTest) {
        zConst = constDepthOf(z);
        if (zConst < 0) {
            const int shared = uniformDepthOf(t[0]);
            if (shared >= 0 && uniformDepthOf(t[1]) == shared)
                zConst = shared;
        }
        if (zConst < 0) {
            const int lo = s.fast16 && s.depthTest && !s.depthWrite ? twoDepthsOf(z) : -1;
            auto inRange = [&](int d) { return !range || (d >= s.minZ && d <= s.maxZ); };
            auto alike = [&](uint16_t old) {
                return compare(s.depthFunc, lo, old) == compare(s.depthFunc, lo + 1, old);
            };
            // The rows are kept for the fill when they fit.
            kept = &rows;
            if (lo < 0 || !inRange(lo) || !inRange(lo + 1) ||
                !eachPairRow(t, [&](int y, const int* x0, const int* x1, int n) {
                    if (kept && !kept->keep(y, x0, x1, n))
                        kept = nullptr;
                    return held_->eachDepth(y, x0[0], x1[0], alike) &&
                           (n == 1 || held_->eachDepth(y, x0[1], x1[1], alike));
                }))
                return false;
            zConst = lo;
        }
    }
    path = RasterPath::TriangleFill;
    if (range && (zConst < s.minZ || zConst > s.maxZ))
        return true;
#if defined(GE_HAVE_AVX2_ROWS)
    const bool avx2 = g_avx2 && g_vectorLanes.load(std::memory_order_relaxed) >= 8;
#else
    const bool avx2 = false;
#endif
    if (s.fast16) {
        // As triangle() fills each: blended whenever the setup blends.
        using host::PixelFormat;
        const int format = s.fbFormat == PixelFormat::P5650   ? 0
                           : s.fbFormat == PixelFormat::P5551 ? 1
                                                              : 2;
        switch (format * 2 + (s.fastAlphaBlend ? 1 : 0)) {
#define GE_PAIR16_CASE(K, F, B)                                                                   \
    case K * 2 + (B ? 1 : 0): {                                                                   \
            ConstLayer16<PixelFormat::F, B> layer{src[0], s.depthTest, s.depthWrite, s.depthFunc, \
                                                  zConst};                                        \
            fillPair(t, layer, kept);                                                             \
            break;                                                                                \
        }
            GE_PAIR16_CASE(0, P5650, false)
            GE_PAIR16_CASE(0, P5650, true)
            GE_PAIR16_CASE(1, P5551, false)
            GE_PAIR16_CASE(1, P5551, true)
            GE_PAIR16_CASE(2, P4444, false)
            GE_PAIR16_CASE(2, P4444, true)
#undef GE_PAIR16_CASE
        }
    } else if (s.fastAlphaBlend && !opaqueWord(src[0])) {
        ConstLayer<true> layer{src[0], s.depthTest, s.depthWrite, s.depthFunc, zConst, avx2};
        fillPair(t, layer, kept);
    } else {
        ConstLayer<false> layer{src[0], s.depthTest, s.depthWrite, s.depthFunc, zConst, avx2};
        fillPair(t, layer, kept);
    }
    return true;
}

// The one colour every pixel of the fast path's triangle gets when its fragments cannot differ:
// one colour at every vertex, flat shading or whole numbers the interpolation gives back
// exactly (the weights are at least 0 and sum to one within a few rounding steps), and no
// texture or a level of one texel value (linear filtering mixes equal texels back into that
// value: the weights of a pair sum to a whole texel). False when the alpha test then fails
// everywhere too (`drawsNothing`).
bool Rasterizer::oneColour(const TriangleSpans& t, const host::PreparedTexture::Level& level,
                           uint32_t& src, bool& drawsNothing) const {
    const RasterSetup& s = s_;
    const ScreenVertex &a = *t.a, &b = *t.b, &c = *t.c, &fv = *t.flat;
    drawsNothing = false;
    if (s.textured && !level.uniform)
        return false;
    host::Rgba col;
    if (s.flat) {
        col = {toByte(fv.r), toByte(fv.g), toByte(fv.b), toByte(fv.a)};
    } else {
        // Whole within 0..255: its truncation gives it back.
#if defined(__SSE2__)
        // The four channels at once (the truncation of a value out of range fails the range).
        static_assert(offsetof(ScreenVertex, a) == offsetof(ScreenVertex, r) + 12);
        const __m128 x = _mm_loadu_ps(&a.r), y = _mm_loadu_ps(&b.r), z = _mm_loadu_ps(&c.r);
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
        const __m128 ok = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(x, y), _mm_cmpeq_ps(x, z)),
                                     _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(x, _mm_setzero_ps()),
                                                           _mm_cmple_ps(x, _mm_set1_ps(255.0f))),
                                                _mm_cmpeq_ps(x, whole)));
        if (_mm_movemask_ps(ok) != 0xf)
            return false;
#else
        auto same = [](float x, float y, float z) {
            return x == y && x == z && x >= 0.0f && x <= 255.0f && x == float(int(x));
        };
        if (!same(a.r, b.r, c.r) || !same(a.g, b.g, c.g) || !same(a.b, b.b, c.b) ||
            !same(a.a, b.a, c.a))
            return false;
#endif
        if (!s.through) {
            // Weights divided by their sum: each 1 / w well inside the float range.
            for (const ScreenVertex* v : {&a, &b, &c})
                if (!(v->invW > 1e-20f && v->invW < 1e20f))
                    return false;
        }
        col = {uint8_t(a.r), uint8_t(a.g), uint8_t(a.b), uint8_t(a.a)};
    }
    if (s.textured)
        col = host::applyTextureFunction(s.texFunc, col, level.texels[0], s.envColour, s.texAlpha,
                                         s.texDouble);
    if (s.alphaTest && !compare(s.alphaFunc, col.a & s.alphaMask, s.alphaRef & s.alphaMask)) {
        drawsNothing = true;
        return false;
    }
    src = packRgba(col);
    return true;
}

namespace {
// fx() of the corners' x and y when every corner is sane(); false when one is not.
inline bool fixedCorners(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                         int64_t x[3], int64_t y[3]) {
#if defined(__SSE2__)
    // Four lanes at a time, with the scalar roundings: |v| < 2^20, so v * 16 + 0.5 truncates
    // exactly to 32 bits, one less than that below zero where it was not whole.
    const __m128 a = _mm_setr_ps(v0.x, v0.y, v1.x, v1.y), b = _mm_setr_ps(v2.x, v2.y, 0, 0);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 bound = _mm_set1_ps(kMaxCoord);
    const int in = _mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(a, magnitude), bound)) &
                   (_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(b, magnitude), bound)) | 0xc);
    if (in != 0xf)
        return false;
    auto floorFixed = [](__m128 v) {
        const __m128 f = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(16.0f)), _mm_set1_ps(0.5f));
        const __m128i i = _mm_cvttps_epi32(f);
        return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(f, _mm_cvtepi32_ps(i))));
    };
    alignas(16) int32_t p[4], q[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(p), floorFixed(a));
    _mm_store_si128(reinterpret_cast<__m128i*>(q), floorFixed(b));
    x[0] = p[0];
    y[0] = p[1];
    x[1] = p[2];
    y[1] = p[3];
    x[2] = q[0];
    y[2] = q[1];
#else
    if (!sane(v0) || !sane(v1) || !sane(v2))
        return false;
    x[0] = fx(v0.x);
    y[0] = fx(v0.y);
    x[1] = fx(v1.x);
    y[1] = fx(v1.y);
    x[2] = fx(v2.x);
    y[2] = fx(v2.y);
#endif
    return true;
}
}  // namespace

bool Rasterizer::triangleSpans(const ScreenVertex& v0, const ScreenVertex& v1,
                               const ScreenVertex& v2, TriangleSpans& t) const {
    const RasterSetup& s = s_;
    int64_t xs[3], ys[3];
    if (!fixedCorners(v0, v1, v2, xs, ys))
        return false;
    int64_t x0 = xs[0], y0 = ys[0], x1 = xs[1], y1 = ys[1], x2 = xs[2], y2 = ys[2];
    int64_t area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (area == 0)
        return false;
    const ScreenVertex* a = &v0;
    const ScreenVertex* b = &v1;
    const ScreenVertex* c = &v2;
    if (area < 0) {  // make the winding positive
        std::swap(b, c);
        std::swap(x1, x2);
        std::swap(y1, y2);
        area = -area;
    }
    const int minX = int(std::max<int64_t>(s.clipX0, (std::min({x0, x1, x2}) + 7) >> 4));
    const int maxX = int(std::min<int64_t>(s.clipX1, (std::max({x0, x1, x2}) - 8) >> 4));
    const int minY = int(std::max<int64_t>(y0_, (std::min({y0, y1, y2}) + 7) >> 4));
    const int maxY = int(std::min<int64_t>(y1_, (std::max({y0, y1, y2}) - 8) >> 4));
    if (minX > maxX || minY > maxY)
        return false;

    // Edge functions (cross products, positive inside); w0 weights vertex a, w1 b, w2 c.
    struct Edge {
        int64_t ox, oy, dx, dy;
    };
    const Edge e0{x1, y1, x2 - x1, y2 - y1}, e1{x2, y2, x0 - x2, y0 - y2},
        e2{x0, y0, x1 - x0, y1 - y0};
    const int64_t px0 = int64_t(minX) * 16 + 8, py0 = int64_t(minY) * 16 + 8;
    auto eval = [&](const Edge& e) { return (py0 - e.oy) * e.dx - (px0 - e.ox) * e.dy; };
    // Top-left rule: pixel centres exactly on a right or bottom edge are left out.
    auto bias = [](const Edge& e) { return (e.dy < 0 || (e.dy == 0 && e.dx > 0)) ? 0 : 1; };
    t = TriangleSpans{minX,
                      maxX,
                      minY,
                      maxY,
                      {eval(e0), eval(e1), eval(e2)},
                      {-e0.dy * 16, -e1.dy * 16, -e2.dy * 16},
                      {e0.dx * 16, e1.dx * 16, e2.dx * 16},
                      {bias(e0), bias(e1), bias(e2)},
                      1.0f / float(area),
                      a,
                      b,
                      c,
                      &v2,
                      {x0, x1, x2},
                      {y0, y1, y2},
                      area};
    return true;
}

void Rasterizer::triangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
    const RasterSetup& s = s_;
    path = RasterPath::TriangleGeneral;
    TriangleSpans t;
    if (!triangleSpans(v0, v1, v2, t))
        return;
    const ScreenVertex *a = t.a, *b = t.b, *c = t.c;
    bool persp = !s.through;
    float lod = 0.0f;
    // A texture of one level and one filter samples the same whatever the level of detail.
    if (s.textured && !s.prepared.fixedLevel()) {
        const int64_t x0 = t.x[0], y0 = t.y[0], x1 = t.x[1], y1 = t.y[1], x2 = t.x[2], y2 = t.y[2];
        const int64_t area = t.area;
        // Texels per pixel over the whole triangle, of the axis that shrinks more.
        float tw = float(s.tex.levels[0].width), th = float(s.tex.levels[0].height);
        float du1 = (b->u - a->u) * tw, dv1 = (b->v - a->v) * th;
        float du2 = (c->u - a->u) * tw, dv2 = (c->v - a->v) * th;
        float dx1 = float(x1 - x0) / 16.0f, dy1 = float(y1 - y0) / 16.0f;
        float dx2 = float(x2 - x0) / 16.0f, dy2 = float(y2 - y0) / 16.0f;
        float pixArea = float(area) / 256.0f;
        float shrinkU =
            std::max(std::fabs(du1 * dy2 - du2 * dy1), std::fabs(du2 * dx1 - du1 * dx2));
        float shrinkV =
            std::max(std::fabs(dv1 * dy2 - dv2 * dy1), std::fabs(dv2 * dx1 - dv1 * dx2));
        float shrink = std::max(shrinkU, shrinkV) / pixArea;
        if (shrink > 0.0f && shrink < 1e30f)
            lod = std::log2(shrink);
        if (s.tex.levelMode == host::TextureLevelMode::Slope)
            lod = slopeLevel(3.0f / (a->invW + b->invW + c->invW), s.lodSlope);
    }
    if ((s.fast || s.fast16 || s.fastOwnBlend || s.fastDither16) && !s.clear && !s.fog &&
        !s.secondary) {
        const float levelLod = std::fabs(lod) < 64.0f ? lod : 0.0f;  // as shade() takes it
        host::PreparedTexture::Level level;
        if (!s.textured || s.prepared.singleLevel(levelLod, level)) {
            const int tex = !s.textured ? 0 : level.linear ? 2 : 1;
            path = !persp || (a->invW == b->invW && a->invW == c->invW) ? RasterPath::TriangleAffine
                                                                        : RasterPath::Triangle;
            uint32_t src;
            bool drawsNothing = false;
            // One-colour layers are filled (and held) as words.
            if (!s.fastOwnBlend && !s.fastDither16 && oneColour(t, level, src, drawsNothing)) {
                if (firstOfPair())
                    return;
                path = RasterPath::TriangleFill;
                using host::PixelFormat;
                const int format = s.fast                             ? 0
                                   : s.fbFormat == PixelFormat::P5650 ? 1
                                   : s.fbFormat == PixelFormat::P5551 ? 2
                                                                      : 3;
                // An opaque colour blended over a 32-bit pixel is that colour written.
                const bool blend = s.fastAlphaBlend && !(format == 0 && opaqueWord(src));
                switch ((persp ? 8 : 0) + (blend ? 4 : 0) + format) {
#define GE_FILL_CASE(P, B, K, F)                    \
    case (P ? 8 : 0) + (B ? 4 : 0) + K:                 \
        fillTriangle<P, B, PixelFormat::F>(t, src); \
        break;
#define GE_FILL_FORMATS(P, B)    \
    GE_FILL_CASE(P, B, 0, P8888) \
    GE_FILL_CASE(P, B, 1, P5650) GE_FILL_CASE(P, B, 2, P5551) GE_FILL_CASE(P, B, 3, P4444)
                    GE_FILL_FORMATS(false, false)
                    GE_FILL_FORMATS(false, true)
                    GE_FILL_FORMATS(true, false)
                    GE_FILL_FORMATS(true, true)
#undef GE_FILL_FORMATS
#undef GE_FILL_CASE
                }
                return;
            }
            if (drawsNothing)
                return;
            // fastTriangle writes the held rows out.
            const int blend = s.fastOwnBlend ? 2 : s.fastAlphaBlend ? 1 : 0;
            const int key = (persp ? 18 : 0) + (s.flat ? 9 : 0) + tex * 3 + blend;
            switch (key) {
#define GE_TRI_CASE(P, F, T, B)                  \
    case (P ? 18 : 0) + (F ? 9 : 0) + T * 3 + B: \
        fastTriangle<P, F, T, B>(t, level);      \
        break;
#define GE_TRI_BLEND(P, F, T) \
    GE_TRI_CASE(P, F, T, 0) GE_TRI_CASE(P, F, T, 1) GE_TRI_CASE(P, F, T, 2)
#define GE_TRI_TEX(P, F) GE_TRI_BLEND(P, F, 0) GE_TRI_BLEND(P, F, 1) GE_TRI_BLEND(P, F, 2)
                GE_TRI_TEX(false, false)
                GE_TRI_TEX(false, true)
                GE_TRI_TEX(true, false)
                GE_TRI_TEX(true, true)
#undef GE_TRI_TEX
#undef GE_TRI_BLEND
#undef GE_TRI_CASE
            }
            return;
        }
    }
    if (firstOfPair())
        return;
    // The general path: every pixel shaded on its own.
    const int minX = t.minX, maxX = t.maxX, minY = t.minY, maxY = t.maxY;
    int64_t w0row = t.row[0], w1row = t.row[1], w2row = t.row[2];
    const int64_t w0dx = t.dx[0], w1dx = t.dx[1], w2dx = t.dx[2];
    const int64_t w0dy = t.dy[0], w1dy = t.dy[1], w2dy = t.dy[2];
    const int64_t b0 = t.bias[0], b1 = t.bias[1], b2 = t.bias[2];
    const float invArea = t.invArea;
    const ScreenVertex& flatV = v2;
    if (held_)
        held_->writeOut(minY, maxY);
    for (int y = minY; y <= maxY; ++y) {
        int64_t w0 = w0row, w1 = w1row, w2 = w2row;
        for (int x = minX; x <= maxX; ++x, w0 += w0dx, w1 += w1dx, w2 += w2dx) {
            if (w0 < b0 || w1 < b1 || w2 < b2)
                continue;
            float l0 = float(w0) * invArea, l1 = float(w1) * invArea, l2 = float(w2) * invArea;
            int z = toDepth(l0 * a->z + l1 * b->z + l2 * c->z);
            float p0 = l0, p1 = l1, p2 = l2;
            if (persp) {
                p0 *= a->invW;
                p1 *= b->invW;
                p2 *= c->invW;
                float sum = p0 + p1 + p2;
                if (sum != 0.0f) {
                    float inv = 1.0f / sum;
                    p0 *= inv;
                    p1 *= inv;
                    p2 *= inv;
                }
            }
            float r, g, bl, al, sr = 0, sg = 0, sb = 0;
            if (s.flat) {
                r = flatV.r;
                g = flatV.g;
                bl = flatV.b;
                al = flatV.a;
                sr = flatV.sr;
                sg = flatV.sg;
                sb = flatV.sb;
            } else {
                r = p0 * a->r + p1 * b->r + p2 * c->r;
                g = p0 * a->g + p1 * b->g + p2 * c->g;
                bl = p0 * a->b + p1 * b->b + p2 * c->b;
                al = p0 * a->a + p1 * b->a + p2 * c->a;
                if (s.secondary) {
                    sr = p0 * a->sr + p1 * b->sr + p2 * c->sr;
                    sg = p0 * a->sg + p1 * b->sg + p2 * c->sg;
                    sb = p0 * a->sb + p1 * b->sb + p2 * c->sb;
                }
            }
            if (s.clear) {
                fragment(
                    x, y, z,
                    host::Rgba{toByte(flatV.r), toByte(flatV.g), toByte(flatV.b), toByte(flatV.a)});
                continue;
            }
            float u = 0, v = 0, fog = 1;
            if (s.textured) {
                u = p0 * a->u + p1 * b->u + p2 * c->u;
                v = p0 * a->v + p1 * b->v + p2 * c->v;
            }
            if (s.fog)
                fog = p0 * a->fog + p1 * b->fog + p2 * c->fog;
            fragment(x, y, z, shade(r, g, bl, al, u, v, lod, sr, sg, sb, fog));
        }
        w0row += w0dy;
        w1row += w1dy;
        w2row += w2dy;
    }
}

void Rasterizer::sprite(const ScreenVertex& v0, const ScreenVertex& v1) {
    const RasterSetup& s = s_;
    path = s.clear ? RasterPath::Clear : RasterPath::SpriteGeneral;
    if (!sane(v0) || !sane(v1))
        return;
    float xa = v0.x, xb = v1.x, ya = v0.y, yb = v1.y;
    // The texture's orientation follows the order of the corners: from the top-left or the
    // bottom-right corner u runs along x and v along y; from the top-right or the bottom-left
    // one the texture turns a quarter, u running along y and v along x. Below, ua..ub is the
    // coordinate along x and va..vb the one along y.
    const bool turned = (xb - xa) * (yb - ya) < 0.0f;
    float ua = turned ? v0.v : v0.u, ub = turned ? v1.v : v1.u;
    float va = turned ? v0.u : v0.v, vb = turned ? v1.u : v1.v;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(ua, ub);
    }
    if (ya > yb) {
        std::swap(ya, yb);
        std::swap(va, vb);
    }
    // Pixels whose centre lies in [a, b).
    int minX = std::max(s.clipX0, ceilToInt(xa - 0.5f));
    int maxX = std::min(s.clipX1, ceilToInt(xb - 0.5f) - 1);
    int minY = std::max(y0_, ceilToInt(ya - 0.5f));
    int maxY = std::min(y1_, ceilToInt(yb - 0.5f) - 1);
    if (minX > maxX || minY > maxY)
        return;
    if (s.clear && s.fastClear) {
        path = RasterPath::Clear;
        clearRect(minX, maxX, minY, maxY, clearFillOf(s, v1));
        return;
    }
    if (held_)
        held_->writeOut(minY, maxY);
    int z = toDepth(v1.z);
    host::Rgba flat{toByte(v1.r), toByte(v1.g), toByte(v1.b), toByte(v1.a)};
    float dudx = (ub - ua) / (xb - xa), dvdy = (vb - va) / (yb - ya);
    float lod = 0.0f;
    // A texture of one level and one filter samples the same whatever the level of detail.
    if (s.textured && !s.prepared.fixedLevel()) {
        const float w = float(s.tex.levels[0].width), h = float(s.tex.levels[0].height);
        float texels =
            std::max(std::fabs(dudx) * (turned ? h : w), std::fabs(dvdy) * (turned ? w : h));
        if (texels > 0.0f && texels < 1e7f)
            lod = std::log2(texels);
        if (s.tex.levelMode == host::TextureLevelMode::Slope)
            lod = slopeLevel(2.0f / (v0.invW + v1.invW), s.lodSlope);
    }
    if (!(std::fabs(lod) < 64.0f))
        lod = 0;  // as shade() takes it
    bool plain = !s.textured && !s.fog && !s.secondary;
    host::PreparedTexture::Level level;
    if ((s.fast || s.fast16) && !s.fog && !s.secondary && !turned && maxX - minX < 1024 &&
        (!s.textured || s.prepared.singleLevel(lod, level))) {
        path = RasterPath::Sprite;
        if (s.fastAlphaBlend)
            fastSprite<true>(minX, maxX, minY, maxY, z, flat, level, xa, ua, dudx, ya, va, dvdy);
        else
            fastSprite<false>(minX, maxX, minY, maxY, z, flat, level, xa, ua, dudx, ya, va, dvdy);
        return;
    }
    if (s.fast && !s.fog && !s.secondary) {
        // Menus and text: one colour, at most a texture lookup per pixel.
        for (int y = minY; y <= maxY; ++y) {
            float v = va + (float(y) + 0.5f - ya) * dvdy;
            for (int x = minX; x <= maxX; ++x) {
                host::Rgba c = flat;
                float u = ua + (float(x) + 0.5f - xa) * dudx;
                if (!(std::fabs(u) < 1e7f) || !(std::fabs(v) < 1e7f))
                    u = v = 0;
                if (s.textured)
                    c = host::applyTextureFunction(
                        s.texFunc, flat,
                        turned ? s.prepared.sample(v, u, lod) : s.prepared.sample(u, v, lod),
                        s.envColour, s.texAlpha, s.texDouble);
                fastFragment(x, y, z, c);
            }
        }
        return;
    }
    for (int y = minY; y <= maxY; ++y) {
        float v = va + (float(y) + 0.5f - ya) * dvdy;
        for (int x = minX; x <= maxX; ++x) {
            if (plain || s.clear) {
                fragment(x, y, z, flat);
                continue;
            }
            const float u = ua + (float(x) + 0.5f - xa) * dudx;
            fragment(x, y, z,
                     shade(v1.r, v1.g, v1.b, v1.a, turned ? v : u, turned ? u : v, lod, v1.sr,
                           v1.sg, v1.sb, v1.fog));
        }
    }
}

// Sprites of the fast path, row by row: u depends on x only and v on y only, so the texel
// coordinates of each column and row are found once. The inner loop is chosen once per sprite
// from the texture filter, the texture function and whether any test applies.
namespace {
enum class SpriteTex { None, Nearest, Linear };
enum class SpriteFn { Plain, Modulate, General };
}  // namespace

template <bool AlphaBlend, int Tex, int Fn, bool Tests>
void Rasterizer::fastSpriteRows(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                                const host::PreparedTexture::Level& level,
                                const host::AxisTexel* columns, const uint32_t* columnTexel,
                                bool contiguous, float ya, float va, float dvdy) {
    const RasterSetup& s = s_;
    constexpr SpriteTex kTex = SpriteTex(Tex);
    constexpr SpriteFn kFn = SpriteFn(Fn);
    const int width = maxX - minX + 1;
    const host::AxisTexel zeroV = kTex == SpriteTex::None
                                      ? host::AxisTexel{0, 0, 0}
                                      : host::PreparedTexture::axis(level, 0.0f, true);
    const int alphaRef = s.alphaRef & s.alphaMask;
    uint64_t drawn = 0;
    uint32_t rowColours[1024];  // sprites of the fast path are at most 1024 pixels wide
    const uint32_t flatWord = uint32_t(flat.r) | (uint32_t(flat.g) << 8) |
                              (uint32_t(flat.b) << 16) | (uint32_t(flat.a) << 24);
#if defined(GE_HAVE_AVX2_ROWS)
    if constexpr (!Tests && kTex == SpriteTex::Nearest && kFn != SpriteFn::General) {
        const int lanes = g_vectorLanes.load(std::memory_order_relaxed);
        if (g_avx2 && lanes >= 8) {
            constexpr bool kModulate = kFn == SpriteFn::Modulate;
            uint8_t* p = s.fb + (size_t(minY) * s.fbStride + size_t(minX)) * 4;
            const size_t stride = size_t(s.fbStride) * 4;
            const int rowCount = maxY - minY + 1;
            alignas(16) uint32_t rowTexel[1024];  // rows of the clip rectangle: at most 1024
            nearestTexels(level, true, minY, rowCount, ya, va, dvdy, zeroV.i0, rowTexel);
            if (contiguous && g_avx512 && lanes >= 16)
                nearestSpriteAvx512<AlphaBlend, kModulate>(p, stride, rowCount, level, rowTexel,
                                                           columnTexel[0], width, flat, s.texAlpha);
            else if (contiguous)
                nearestSpriteAvx2<AlphaBlend, kModulate, true>(
                    p, stride, rowCount, level, rowTexel, columnTexel, width, flat, s.texAlpha);
            else
                nearestSpriteAvx2<AlphaBlend, kModulate, false>(
                    p, stride, rowCount, level, rowTexel, columnTexel, width, flat, s.texAlpha);
            pixels += uint64_t(width) * uint64_t(maxY - minY + 1);
            return;
        }
    }
#endif
    if constexpr (!Tests && kTex == SpriteTex::Linear && kFn != SpriteFn::General) {
        // The texel rows of every row first, then all rows in one pass.
        const int rowCount = maxY - minY + 1;
        const host::AxisTexel* rows = spriteRows(level, minY, rowCount, ya, va, dvdy, zeroV);
        linearSprite<AlphaBlend, kFn == SpriteFn::Modulate>(
            s.fb + (size_t(minY) * s.fbStride + size_t(minX)) * 4, size_t(s.fbStride) * 4, rowCount,
            rows, level, columns, width, flat, s.texAlpha, wideStores(), sixteenLanes());
        pixels += uint64_t(width) * uint64_t(rowCount);
        return;
    }
    for (int y = minY; y <= maxY; ++y) {
        host::AxisTexel row = zeroV;
        if constexpr (kTex != SpriteTex::None) {
            float v = va + (float(y) + 0.5f - ya) * dvdy;
            if (std::fabs(v) < 1e7f)
                row = host::PreparedTexture::axis(level, v, true);
        }
        const host::Rgba* texRow =
            kTex == SpriteTex::None ? nullptr : level.texels + row.i0 * level.width;
        uint8_t* p = s.fb + (size_t(y) * s.fbStride + size_t(minX)) * 4;
        if constexpr (!Tests && kFn != SpriteFn::General && kTex != SpriteTex::Linear) {
            // Whole rows: the colours first, then one pass of writes.
            uint32_t* c = rowColours;
            if constexpr (kTex == SpriteTex::None) {
                std::fill(c, c + width, flatWord);
            } else if constexpr (kTex == SpriteTex::Nearest) {
                static_assert(sizeof(host::Rgba) == 4);
                for (int i = 0; i < width; ++i)
                    std::memcpy(&c[i], texRow + columnTexel[i], 4);
                if (kFn == SpriteFn::Plain && !s.texAlpha) {
                    for (int i = 0; i < width; ++i)
                        c[i] = (c[i] & 0xffffffu) | (flatWord & 0xff000000u);
                }
                if constexpr (kFn == SpriteFn::Modulate)
                    modulateRow(c, width, flat, s.texAlpha);
            }
            writeRow<AlphaBlend>(p, c, width);
            drawn += uint64_t(width);
            continue;
        }
        uint16_t* zp = s.depthTest ? s.zb + size_t(y) * s.zbStride + size_t(minX) : nullptr;
        for (int i = 0; i < width; ++i, p += 4) {
            host::Rgba c = flat;
            if constexpr (kTex != SpriteTex::None) {
                // A coordinate that is not a number samples texel coordinate 0 on its axis.
                host::Rgba t =
                    kTex == SpriteTex::Nearest ? texRow[columnTexel[i]] : level.at(columns[i], row);
                if constexpr (kFn == SpriteFn::Plain) {
                    c = {t.r, t.g, t.b, s.texAlpha ? t.a : flat.a};
                } else if constexpr (kFn == SpriteFn::Modulate) {
                    c = {host::texfn::mul8(flat.r, t.r), host::texfn::mul8(flat.g, t.g),
                         host::texfn::mul8(flat.b, t.b),
                         s.texAlpha ? host::texfn::mul8(flat.a, t.a) : flat.a};
                } else {
                    c = host::applyTextureFunction(s.texFunc, flat, t, s.envColour, s.texAlpha,
                                                   s.texDouble);
                }
            }
            if constexpr (Tests) {
                if (s.alphaTest && !compare(s.alphaFunc, c.a & s.alphaMask, alphaRef))
                    continue;
                if (zp) {
                    if (!compare(s.depthFunc, z, zp[i]))
                        continue;
                    if (s.depthWrite)
                        zp[i] = uint16_t(z);
                }
            }
            ++drawn;
            // Without the stencil test the alpha (stencil) byte keeps its value.
            uint32_t d;
            std::memcpy(&d, p, 4);
            uint32_t out;
            if constexpr (AlphaBlend) {
                const uint32_t a = c.a, ia = 255 - a;
                auto mix = [&](uint32_t src, uint32_t dst) {
                    return std::min<uint32_t>(255, (src * a + dst * ia) / 255);
                };
                out = mix(c.r, d & 0xff) | (mix(c.g, (d >> 8) & 0xff) << 8) |
                      (mix(c.b, (d >> 16) & 0xff) << 16) | (d & 0xff000000u);
            } else {
                out = uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) |
                      (d & 0xff000000u);
            }
            std::memcpy(p, &out, 4);
        }
    }
    pixels += drawn;
}

namespace {
// The colour words (red in the low byte) of the `width` pixels of one sprite row: the flat
// colour, or the texel of each column in the level's row `row` with the texture function, as
// shade() gives them.
template <int Tex, int Fn>
void spriteRowColours(uint32_t* c, int width, const RasterSetup& s, host::Rgba flat,
                      const host::PreparedTexture::Level& level, const host::AxisTexel* columns,
                      const uint32_t* columnTexel, const host::AxisTexel& row) {
    constexpr SpriteTex kTex = SpriteTex(Tex);
    constexpr SpriteFn kFn = SpriteFn(Fn);
    const uint32_t flatWord = uint32_t(flat.r) | (uint32_t(flat.g) << 8) |
                              (uint32_t(flat.b) << 16) | (uint32_t(flat.a) << 24);
    if constexpr (kTex == SpriteTex::None) {
        std::fill(c, c + width, flatWord);
        return;
    }
    const host::Rgba* texRow = level.texels + row.i0 * level.width;
    auto texel = [&](int i) {
        return kTex == SpriteTex::Nearest ? texRow[columnTexel[i]] : level.at(columns[i], row);
    };
    if constexpr (kFn == SpriteFn::General) {
        for (int i = 0; i < width; ++i) {
            const host::Rgba out = host::applyTextureFunction(s.texFunc, flat, texel(i),
                                                              s.envColour, s.texAlpha, s.texDouble);
            std::memcpy(&c[i], &out, 4);
        }
        return;
    }
    for (int i = 0; i < width; ++i) {
        const host::Rgba t = texel(i);
        std::memcpy(&c[i], &t, 4);
    }
    if (kFn == SpriteFn::Plain && !s.texAlpha)
        for (int i = 0; i < width; ++i)
            c[i] = (c[i] & 0xffffffu) | (flatWord & 0xff000000u);
    if constexpr (kFn == SpriteFn::Modulate)
        modulateRow(c, width, flat, s.texAlpha);
}

// pass[i] = whether colour c[i] passes the alpha test `func` of its alpha & mask against `ref`
// (already masked).
void alphaTestRow(const uint32_t* c, int n, int func, int mask, int ref, uint8_t* pass) {
    int i = 0;
#if defined(__SSE2__)
    const AlphaTest4 test(func, mask, ref);
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 4 <= n; i += 4) {
        const __m128i ok = test.pass(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)));
        const __m128i bytes = _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(ok, ok), ok), one);
        const int32_t four = _mm_cvtsi128_si32(bytes);
        std::memcpy(pass + i, &four, 4);
    }
#endif
    for (; i < n; ++i)
        pass[i] = compare(func, int(c[i] >> 24) & mask, ref);
}

// fb[i] = pixel16(fb[i], c[i]) for the pixels with pass[i] set (all when null). Returns the
// pixels written.
template <host::PixelFormat F, bool AlphaBlend>
int writeRow16(uint8_t* fb, const uint32_t* c, const uint8_t* pass, int n) {
    int written = 0;
    int i = 0;
#if defined(__SSE2__)
    const Store16<F> store;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i m = _mm_set1_epi32(-1);
        if (pass) {
            int32_t p4;
            std::memcpy(&p4, pass + i, 4);
            const __m128i p8 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(p4), zero);
            m = _mm_cmpgt_epi32(_mm_unpacklo_epi16(p8, zero), zero);
        }
        uint8_t* at = fb + size_t(i) * 2;
        written += store(
            at,
            blend4x16<F, AlphaBlend>(at, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i))),
            m);
    }
#endif
    for (; i < n; ++i) {
        if (pass && !pass[i])
            continue;
        ++written;
        uint16_t d;
        std::memcpy(&d, fb + size_t(i) * 2, 2);
        d = pixel16<F, AlphaBlend>(d, c[i]);
        std::memcpy(fb + size_t(i) * 2, &d, 2);
    }
    return written;
}

// One pixel at p of nearestRow16 of the texel word `texel` (flatAlpha: f's alpha in the top
// byte); 1 when written.
template <host::PixelFormat F, bool Modulate>
inline int nearestPixel16(uint8_t* p, uint32_t texel, host::Rgba f, uint32_t flatAlpha,
                          bool texAlpha, bool alphaTest, int func, int mask, int ref) {
    uint32_t c = texel;
    if constexpr (Modulate)
        c = modulateWord(c, f, texAlpha);
    else if (!texAlpha)
        c = (c & 0xffffffu) | flatAlpha;
    if (alphaTest && !compare(func, int(c >> 24) & mask, ref))
        return 0;
    uint16_t d;
    std::memcpy(&d, p, 2);
    d = pixel16<F, false>(d, c);
    std::memcpy(p, &d, 2);
    return 1;
}

// A row of a nearest-sampled sprite into a 16-bit buffer without blending or depth test: the
// texels columnTexel[0..n) of texRow, with the fragment's alpha unless texAlpha or modulated
// by f (Modulate), the alpha test when `alphaTest`, then the stores, as spriteRowColours(),
// alphaTestRow() and writeRow16() give them, without the rows of colours in between.
template <host::PixelFormat F, bool Modulate>
int nearestRow16(uint8_t* fb, const uint32_t* texRow, const uint32_t* col, int n, host::Rgba f,
                 bool texAlpha, bool alphaTest, int func, int mask, int ref) {
    const uint32_t flatAlpha = uint32_t(f.a) << 24;
    int written = 0, i = 0;
#if defined(__SSE2__)
    const Store16<F> store;
    const AlphaTest4 test(func, mask, ref);
    const Modulate4 modulate(f, texAlpha);
    const __m128i rgb = _mm_set1_epi32(0xffffff), alpha = _mm_set1_epi32(int(flatAlpha));
    const __m128i all = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        __m128i w = _mm_setr_epi32(int(texRow[col[i]]), int(texRow[col[i + 1]]),
                                   int(texRow[col[i + 2]]), int(texRow[col[i + 3]]));
        if constexpr (Modulate)
            w = modulate(w);
        else if (!texAlpha)
            w = _mm_or_si128(_mm_and_si128(w, rgb), alpha);
        written += store(fb + size_t(i) * 2, w, alphaTest ? test.pass(w) : all);
    }
#endif
    for (; i < n; ++i)
        written += nearestPixel16<F, Modulate>(fb + size_t(i) * 2, texRow[col[i]], f, flatAlpha,
                                               texAlpha, alphaTest, func, mask, ref);
    return written;
}

#if defined(GE_HAVE_AVX2_ROWS)
// nearestRow16 of a sprite's rowCount rows from fb (a row every fbRowBytes), eight pixels at a
// time, set up once for them all: row r reads the level's texel row rowTexel[r] at the columns
// col[0 .. n). Each row's groups of eight go along the row, each group's texels fetched as its
// columns allow (one load, two loads and a pick, or a gather), chosen once; the last columns,
// fewer than eight, go down eight rows at a time (one texel gather and one store a pixel) when
// at most kDownColumns of them are left, else along each row in lanes of their own through a
// copy.
template <host::PixelFormat F, bool Modulate>
__attribute__((target("avx2,popcnt"))) uint64_t nearestRows16Avx2(
    uint8_t* fb, size_t fbRowBytes, int rowCount, const host::PreparedTexture::Level& level,
    const uint32_t* rowTexel, const uint32_t* col, int n, host::Rgba f, bool texAlpha,
    bool alphaTest, int func, int mask, int ref) {
    constexpr int kDownColumns = 4;
    const Consts8 consts;
    const Masks16 masks = masks16<F>();
    const uint32_t flatWord =
        uint32_t(f.r) | (uint32_t(f.g) << 8) | (uint32_t(f.b) << 16) | (uint32_t(f.a) << 24);
    const bool white = flatWord == 0xffffffffu;
    const __m256i colour = _mm256_set1_epi32(int(flatWord));
    // The alpha test as lo < alpha < hi, inverted for "not equal" (alpha and ref within 0..255).
    static constexpr int16_t kLo[8] = {255, -1, -1, -1, -1, -1, 0, -1};
    static constexpr int16_t kHi[8] = {0, 256, 1, 1, 0, 1, 256, 256};
    static constexpr bool kRefLo[8] = {false, false, true, true, false, false, true, true};
    static constexpr bool kRefHi[8] = {false, false, true, true, true, true, false, false};
    const int fn = func & 7;
    const __m256i alphaMask = _mm256_set1_epi32(mask & 0xff);
    const __m256i alphaLo = _mm256_set1_epi32(kLo[fn] + (kRefLo[fn] ? ref : 0));
    const __m256i alphaHi = _mm256_set1_epi32(kHi[fn] + (kRefHi[fn] ? ref : 0));
    const __m256i alphaFlip = _mm256_set1_epi32(fn == 3 ? -1 : 0);
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int groups = n & ~7, left = n - groups;
    const bool down = left > 0 && left <= kDownColumns;
    const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), iota);
    const auto* texels = reinterpret_cast<const int*>(level.texels);
    const uint32_t levelTexels = level.width * level.height;
    const __m256i width = _mm256_set1_epi32(int(level.width));
    uint64_t written = 0;
    // The colours of texels t, alpha tested in the lanes of `live`.
    auto shade = [&](__m256i t, __m256i & m) __attribute__((target("avx2,popcnt"), always_inline)) {
        const __m256i c =
            textured8(t, colour, Modulate, white, texAlpha, consts.half, consts.alphaByte);
        if (alphaTest) {
            const __m256i a = _mm256_and_si256(_mm256_srli_epi32(c, 24), alphaMask);
            const __m256i in =
                _mm256_and_si256(_mm256_cmpgt_epi32(a, alphaLo), _mm256_cmpgt_epi32(alphaHi, a));
            m = _mm256_and_si256(m, _mm256_xor_si256(in, alphaFlip));
        }
        return c;
    };
    // Each group's fetch: its first column (Run), or its lowest and its columns from there
    // (Pick, all within sixteen), or its columns (Gather).
    enum class Fetch : uint8_t { Run, Pick, Gather };
    struct Group {
        __m256i index;
        int base;
        Fetch fetch;
    };
    Group plan[128];  // sprites of the fast path are at most 1024 pixels wide
    for (int g = 0; g < groups / 8; ++g) {
        Group& p = plan[g];
        p.index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + 8 * g));
        const int first = _mm256_cvtsi256_si32(p.index);
        const __m256i run = _mm256_add_epi32(_mm256_set1_epi32(first), iota);
        p.base = std::min(first, _mm256_extract_epi32(p.index, 7));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(p.index, run)) == -1) {
            p.fetch = Fetch::Run;
            p.base = first;
        } else if (allBelow(p.index, p.base, consts.within16, consts)) {
            p.fetch = Fetch::Pick;
            p.index = _mm256_sub_epi32(p.index, _mm256_set1_epi32(p.base));
        } else {
            p.fetch = Fetch::Gather;
        }
    }
    for (int r0 = 0; r0 < rowCount; r0 += 8) {
        const int rows = std::min(8, rowCount - r0);
        uint8_t* const block = fb + size_t(r0) * fbRowBytes;
        for (int r = 0; r < rows; ++r) {
            uint8_t* const row = block + size_t(r) * fbRowBytes;
            const uint32_t at = rowTexel[r0 + r] * level.width;
            const int* const texRow = texels + at;
            const uint32_t texCount = levelTexels - at;
            auto eight = [&](uint8_t * p, __m256i index, __m256i live)
                __attribute__((target("avx2,popcnt"), always_inline)) {
                __m256i m = live;
                const __m256i c = shade(texels8(texRow, index, texCount, consts), m);
                write8x16<F, false>(p, c, m, nullptr, masks, consts);
                written += uint64_t(
                    __builtin_popcount(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m)))));
            };
            for (int g = 0; g < groups / 8; ++g) {
                const Group& p = plan[g];
                __m256i t;
                if (p.fetch == Fetch::Run) {
                    t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texRow + p.base));
                } else if (p.fetch == Fetch::Pick && uint32_t(p.base) + 16 <= texCount) {
                    const auto* from = reinterpret_cast<const __m256i*>(texRow + p.base);
                    t = pick16(_mm256_loadu_si256(from), _mm256_loadu_si256(from + 1), p.index,
                               consts);
                } else {
                    t = _mm256_i32gather_epi32(
                        texRow, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + 8 * g)),
                        4);
                }
                __m256i m = _mm256_set1_epi32(-1);
                const __m256i c = shade(t, m);
                write8x16<F, false>(row + size_t(g) * 16, c, m, nullptr, masks, consts);
                written += uint64_t(
                    __builtin_popcount(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m)))));
            }
            if (left > 0 && !down) {
                // The lanes past the row read column 0 and write nothing back.
                uint8_t* at = row + size_t(groups) * 2;
                alignas(16) uint8_t copy[16] = {};
                std::memcpy(copy, at, size_t(left) * 2);
                eight(copy, _mm256_maskload_epi32(reinterpret_cast<const int*>(col + groups), tail),
                      tail);
                std::memcpy(at, copy, size_t(left) * 2);
            }
        }
        if (!down)
            continue;
        // The last columns down the block's rows: lanes are rows, lanes past the block read
        // nothing and write nothing.
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(rows), iota);
        const __m256i rowAt = _mm256_mullo_epi32(
            _mm256_maskload_epi32(reinterpret_cast<const int*>(rowTexel + r0), live), width);
        for (int i = groups; i < n; ++i) {
            const __m256i t = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), texels,
                _mm256_add_epi32(rowAt, _mm256_set1_epi32(int(col[i]))), live, 4);
            __m256i m = live;
            alignas(32) uint32_t bits[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(bits),
                               colourBits8x16<F>(shade(t, m), masks));
            unsigned pass = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
            written += uint64_t(__builtin_popcount(pass));
            for (uint8_t* const column = block + size_t(i) * 2; pass; pass &= pass - 1) {
                const int r = __builtin_ctz(pass);
                uint8_t* const p = column + size_t(r) * fbRowBytes;
                uint16_t d;
                std::memcpy(&d, p, 2);
                d = uint16_t(bits[r] | (d & Format16<F>::kAlphaBits));
                std::memcpy(p, &d, 2);
            }
        }
    }
    return written;
}
#endif
}  // namespace

// Sprites of the fast path into a 16-bit frame buffer, row by row: the colours of a row, the
// alpha and depth tests, then the stores.
template <int Tex, int Fn>
void Rasterizer::fastSpriteRows16(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                                  const host::PreparedTexture::Level& level,
                                  const host::AxisTexel* columns, const uint32_t* columnTexel,
                                  float ya, float va, float dvdy) {
    const RasterSetup& s = s_;
    constexpr SpriteTex kTex = SpriteTex(Tex);
    using Write = int (*)(uint8_t*, const uint32_t*, const uint8_t*, int);
    using host::PixelFormat;
    const bool blend = s.fastAlphaBlend;
    const Write write =
        s.fbFormat == PixelFormat::P5650
            ? (blend ? writeRow16<PixelFormat::P5650, true> : writeRow16<PixelFormat::P5650, false>)
        : s.fbFormat == PixelFormat::P5551
            ? (blend ? writeRow16<PixelFormat::P5551, true> : writeRow16<PixelFormat::P5551, false>)
            : (blend ? writeRow16<PixelFormat::P4444, true>
                     : writeRow16<PixelFormat::P4444, false>);
    // Nearest texels without blending or depth test: one pass a row.
    using Nearest = int (*)(uint8_t*, const uint32_t*, const uint32_t*, int, host::Rgba, bool, bool,
                            int, int, int);
    constexpr bool kModulate = SpriteFn(Fn) == SpriteFn::Modulate;
    const Nearest nearest =
        blend || s.depthTest               ? nullptr
        : s.fbFormat == PixelFormat::P5650 ? nearestRow16<PixelFormat::P5650, kModulate>
        : s.fbFormat == PixelFormat::P5551 ? nearestRow16<PixelFormat::P5551, kModulate>
                                           : nearestRow16<PixelFormat::P4444, kModulate>;
    const int width = maxX - minX + 1;
    const host::AxisTexel zeroV = kTex == SpriteTex::None
                                      ? host::AxisTexel{0, 0, 0}
                                      : host::PreparedTexture::axis(level, 0.0f, true);
    const int alphaRef = s.alphaRef & s.alphaMask;
    const bool tests = s.alphaTest || s.depthTest;
    uint32_t colours[1024];  // sprites of the fast path are at most 1024 pixels wide
    uint8_t pass[1024];
    uint64_t drawn = 0;
    auto rowAt = [&](int y) {
        host::AxisTexel row = zeroV;
        if constexpr (kTex != SpriteTex::None) {
            float v = va + (float(y) + 0.5f - ya) * dvdy;
            if (std::fabs(v) < 1e7f)
                row = host::PreparedTexture::axis(level, v, true);
        }
        return row;
    };
#if defined(GE_HAVE_AVX2_ROWS)
    if constexpr (kTex == SpriteTex::Nearest && SpriteFn(Fn) != SpriteFn::General) {
        if (nearest && lanesOn(g_avx2, 8)) {
            const int rowCount = maxY - minY + 1;
            alignas(16) uint32_t rowTexel[1024];  // rows of the clip rectangle: at most 1024
            nearestTexels(level, true, minY, rowCount, ya, va, dvdy, zeroV.i0, rowTexel);
            using PF = PixelFormat;
            const auto rows = s.fbFormat == PF::P5650   ? nearestRows16Avx2<PF::P5650, kModulate>
                              : s.fbFormat == PF::P5551 ? nearestRows16Avx2<PF::P5551, kModulate>
                                                        : nearestRows16Avx2<PF::P4444, kModulate>;
            pixels += rows(s.fb + (size_t(minY) * s.fbStride + size_t(minX)) * 2,
                           size_t(s.fbStride) * 2, rowCount, level, rowTexel, columnTexel, width,
                           flat, s.texAlpha, s.alphaTest, s.alphaFunc, s.alphaMask, alphaRef);
            return;
        }
    }
#endif
    for (int y = minY; y <= maxY; ++y) {
        const host::AxisTexel row = rowAt(y);
        uint8_t* p = s.fb + (size_t(y) * s.fbStride + size_t(minX)) * 2;
        if constexpr (kTex == SpriteTex::Nearest && SpriteFn(Fn) != SpriteFn::General) {
            if (nearest) {
                const auto* texRow =
                    reinterpret_cast<const uint32_t*>(level.texels + row.i0 * level.width);
                drawn += uint64_t(nearest(p, texRow, columnTexel, width, flat, s.texAlpha,
                                          s.alphaTest, s.alphaFunc, s.alphaMask, alphaRef));
                continue;
            }
        }
        spriteRowColours<Tex, Fn>(colours, width, s, flat, level, columns, columnTexel, row);
        if (tests) {
            if (s.alphaTest)
                alphaTestRow(colours, width, s.alphaFunc, s.alphaMask, alphaRef, pass);
            else
                std::memset(pass, 1, size_t(width));
            if (s.depthTest) {
                uint16_t* zp = s.zb + size_t(y) * s.zbStride + size_t(minX);
                for (int i = 0; i < width; ++i) {
                    if (!pass[i])
                        continue;
                    pass[i] = compare(s.depthFunc, z, zp[i]);
                    if (pass[i] && s.depthWrite)
                        zp[i] = uint16_t(z);
                }
            }
        }
        drawn += uint64_t(write(p, colours, tests ? pass : nullptr, width));
    }
    pixels += drawn;
}

template <bool AlphaBlend>
void Rasterizer::fastSprite(int minX, int maxX, int minY, int maxY, int z, host::Rgba flat,
                            const host::PreparedTexture::Level& level, float xa, float ua,
                            float dudx, float ya, float va, float dvdy) {
    const RasterSetup& s = s_;
    if (!s.through && (z < s.minZ || z > s.maxZ))
        return;
    const int width = maxX - minX + 1;
    constexpr int kMaxColumns = 1024;
    // Nearest texels by their column alone, linear ones with both columns and the fraction.
    host::AxisTexel columns[kMaxColumns];
    alignas(16) uint32_t columnTexel[kMaxColumns];
    bool contiguous = false;
    const bool textured = s.textured;
    if (textured) {
        const host::AxisTexel zeroU = host::PreparedTexture::axis(level, 0.0f, false);
        if (!level.linear)
            contiguous =
                nearestTexels(level, false, minX, width, xa, ua, dudx, zeroU.i0, columnTexel);
        else
            spriteAxis(level, false, minX, width, xa, ua, dudx, zeroU, columns);
    }
    const SpriteTex tex = !textured      ? SpriteTex::None
                          : level.linear ? SpriteTex::Linear
                                         : SpriteTex::Nearest;
    // The texture function of a white fragment under modulate is the texel itself.
    const bool modulate = s.texFunc == host::TextureFunction::Modulate && !s.texDouble;
    const SpriteFn fn =
        !modulate ? SpriteFn::General
        : flat.r == 255 && flat.g == 255 && flat.b == 255 && (flat.a == 255 || !s.texAlpha)
            ? SpriteFn::Plain
            : SpriteFn::Modulate;
    const bool tests = s.alphaTest || s.depthTest;
    using Rows = void (Rasterizer::*)(int, int, int, int, int, host::Rgba,
                                      const host::PreparedTexture::Level&, const host::AxisTexel*,
                                      const uint32_t*, bool, float, float, float);
#define GE_SPRITE_ROWS(T, F)                                    \
    {                                                           \
        &Rasterizer::fastSpriteRows<AlphaBlend, T, F, false>,   \
            &Rasterizer::fastSpriteRows<AlphaBlend, T, F, true> \
    }
#define GE_SPRITE_FNS(T) \
    { GE_SPRITE_ROWS(T, 0), GE_SPRITE_ROWS(T, 1), GE_SPRITE_ROWS(T, 2) }
    static constexpr Rows kRows[3][3][2] = {GE_SPRITE_FNS(0), GE_SPRITE_FNS(1), GE_SPRITE_FNS(2)};
#undef GE_SPRITE_FNS
#undef GE_SPRITE_ROWS
    const int texIndex = int(tex), fnIndex = tex == SpriteTex::None ? 0 : int(fn);
    if (s.fbBpp == 2) {
        auto rows16 = [&](auto tex, auto fn) {
            fastSpriteRows16<decltype(tex)::value, decltype(fn)::value>(
                minX, maxX, minY, maxY, z, flat, level, columns, columnTexel, ya, va, dvdy);
        };
        using None = std::integral_constant<int, 0>;
        using Nearest = std::integral_constant<int, 1>;
        using Linear = std::integral_constant<int, 2>;
        using Plain = std::integral_constant<int, 0>;
        using Modulate = std::integral_constant<int, 1>;
        using General = std::integral_constant<int, 2>;
        if (tex == SpriteTex::None)
            rows16(None{}, Plain{});
        else if (tex == SpriteTex::Nearest)
            fn == SpriteFn::Plain      ? rows16(Nearest{}, Plain{})
            : fn == SpriteFn::Modulate ? rows16(Nearest{}, Modulate{})
                                       : rows16(Nearest{}, General{});
        else
            fn == SpriteFn::Plain      ? rows16(Linear{}, Plain{})
            : fn == SpriteFn::Modulate ? rows16(Linear{}, Modulate{})
                                       : rows16(Linear{}, General{});
        return;
    }
    (this->*kRows[texIndex][fnIndex][tests ? 1 : 0])(
        minX, maxX, minY, maxY, z, flat, level, columns, columnTexel, contiguous, ya, va, dvdy);
}

void Rasterizer::line(const ScreenVertex& v0, const ScreenVertex& v1) {
    const RasterSetup& s = s_;
    path = RasterPath::Line;
    if (!sane(v0) || !sane(v1))
        return;
    float dx = v1.x - v0.x, dy = v1.y - v0.y;
    int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    if (steps <= 0)
        return;
    if (held_)
        held_->writeOut(std::max(y0_, int(std::floor(std::min(v0.y, v1.y))) - 1),
                        std::min(y1_, int(std::floor(std::max(v0.y, v1.y))) + 1));
    for (int i = 0; i < steps; ++i) {  // the last pixel is left out
        float t = float(i) / float(steps);
        int x = int(std::floor(v0.x + dx * t)), y = int(std::floor(v0.y + dy * t));
        if (x < s.clipX0 || x > s.clipX1 || y < y0_ || y > y1_)
            continue;
        auto lerp = [t](float a, float b) { return a + (b - a) * t; };
        const ScreenVertex& c = v1;
        int z = toDepth(lerp(v0.z, v1.z));
        if (s.flat || s.clear)
            fragment(x, y, z,
                     s.clear ? host::Rgba{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}
                             : shade(c.r, c.g, c.b, c.a, lerp(v0.u, v1.u), lerp(v0.v, v1.v), 0,
                                     c.sr, c.sg, c.sb, c.fog));
        else
            fragment(x, y, z,
                     shade(lerp(v0.r, v1.r), lerp(v0.g, v1.g), lerp(v0.b, v1.b), lerp(v0.a, v1.a),
                           lerp(v0.u, v1.u), lerp(v0.v, v1.v), 0, lerp(v0.sr, v1.sr),
                           lerp(v0.sg, v1.sg), lerp(v0.sb, v1.sb), lerp(v0.fog, v1.fog)));
    }
}

void Rasterizer::point(const ScreenVertex& v) {
    const RasterSetup& s = s_;
    path = RasterPath::Point;
    if (!sane(v))
        return;
    int x = int(std::floor(v.x)), y = int(std::floor(v.y));
    if (x < s.clipX0 || x > s.clipX1 || y < y0_ || y > y1_)
        return;
    if (held_)
        held_->writeOut(y, y);
    host::Rgba c = s.clear ? host::Rgba{toByte(v.r), toByte(v.g), toByte(v.b), toByte(v.a)}
                           : shade(v.r, v.g, v.b, v.a, v.u, v.v, 0, v.sr, v.sg, v.sb, v.fog);
    fragment(x, y, toDepth(v.z), c);
}

bool blockCopy(uint32_t src, int srcStride, int sx, int sy, uint32_t dst, int dstStride, int dx,
               int dy, int width, int height, int bpp) {
    if (width <= 0 || height <= 0)
        return true;
    uint64_t srcFirst = (uint64_t(sy) * srcStride + sx) * bpp;
    uint64_t srcLast = (uint64_t(sy + height - 1) * srcStride + sx + width) * bpp;
    uint64_t dstFirst = (uint64_t(dy) * dstStride + dx) * bpp;
    uint64_t dstLast = (uint64_t(dy + height - 1) * dstStride + dx + width) * bpp;
    if (srcLast > 0xffffffffu || dstLast > 0xffffffffu)
        return false;
    if (!guest::isValid(src + uint32_t(srcFirst), uint32_t(srcLast - srcFirst)) ||
        !guest::isValid(dst + uint32_t(dstFirst), uint32_t(dstLast - dstFirst)))
        return false;
    const uint8_t* sp = static_cast<const uint8_t*>(guest::toHost(src + uint32_t(srcFirst)));
    uint8_t* dp = static_cast<uint8_t*>(guest::toHost(dst + uint32_t(dstFirst)));
    for (int row = 0; row < height; ++row)
        std::memmove(dp + size_t(row) * dstStride * bpp, sp + size_t(row) * srcStride * bpp,
                     size_t(width) * bpp);
    return true;
}

}  // namespace ge
