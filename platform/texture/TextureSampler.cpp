#include "platform/texture/TextureSampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/CpuFeatures.h"
#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/mem/GuestMemory.h"

namespace host {

namespace {

// ---- Bit expansion: the high bits are replicated into the low ones.
inline uint8_t expand4(uint32_t v) {
    return uint8_t(v * 17);
}
inline uint8_t expand5(uint32_t v) {
    return uint8_t((v << 3) | (v >> 2));
}
inline uint8_t expand6(uint32_t v) {
    return uint8_t((v << 2) | (v >> 4));
}

inline Rgba decode5650(uint32_t p) {
    return {expand5(p & 0x1F), expand6((p >> 5) & 0x3F), expand5((p >> 11) & 0x1F), 255};
}
inline Rgba decode5551(uint32_t p) {
    return {expand5(p & 0x1F), expand5((p >> 5) & 0x1F), expand5((p >> 10) & 0x1F),
            uint8_t((p & 0x8000) ? 255 : 0)};
}
inline Rgba decode4444(uint32_t p) {
    return {expand4(p & 0xF), expand4((p >> 4) & 0xF), expand4((p >> 8) & 0xF),
            expand4((p >> 12) & 0xF)};
}
inline Rgba decode8888(uint32_t p) {
    return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

inline uint32_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

constexpr Rgba kTransparentBlack{0, 0, 0, 0};

// Bits per texel of each texture format (DXT: the block's share of one texel).
constexpr int kTexelBits[11] = {16, 16, 16, 32, 4, 8, 16, 32, 4, 8, 8};

inline bool isDxt(TextureFormat f) {
    return f >= TextureFormat::Dxt1;
}

// One level as the fetchers see it: where its texels are and how rows are laid out.
struct LevelView {
    const uint8_t* data = nullptr;  // null: the level samples as transparent black
    uint32_t width = 1, height = 1;
    uint32_t pitch = 0;  // bytes per texel row (linear) or per row of blocks (swizzled, DXT)
    uint32_t bytes = 0;  // guest bytes the level's texels span
};

// Byte offset of texel (x, y) inside a level.
template <TextureFormat F, bool Swizzled>
inline uint32_t texelOffset(const LevelView& l, uint32_t x, uint32_t y) {
    constexpr int bits = kTexelBits[int(F)];
    if constexpr (F == TextureFormat::Dxt1) {
        return (y >> 2) * l.pitch + (x >> 2) * 8;
    } else if constexpr (F == TextureFormat::Dxt3 || F == TextureFormat::Dxt5) {
        return (y >> 2) * l.pitch + (x >> 2) * 16;
    } else if constexpr (Swizzled) {
        // Blocks of 16 bytes by 8 rows, stored left to right, block rows top to bottom.
        constexpr uint32_t perBlockShift = bits == 4 ? 5 : bits == 8 ? 4 : bits == 16 ? 3 : 2;
        constexpr uint32_t perBlockMask = (1u << perBlockShift) - 1;
        return (y >> 3) * l.pitch + (x >> perBlockShift) * 128 + (y & 7) * 16 +
               (((x & perBlockMask) * bits) >> 3);
    } else {
        return y * l.pitch + ((x * bits) >> 3);
    }
}

inline uint32_t rowPitch(TextureFormat f, bool swizzled, uint32_t bufferWidth) {
    const uint64_t bits = uint64_t(kTexelBits[int(f)]);
    if (isDxt(f))
        return uint32_t(((uint64_t(bufferWidth) + 3) / 4) * (f == TextureFormat::Dxt1 ? 8 : 16));
    if (swizzled) {
        // Whole blocks of 16 bytes across, at least one.
        const uint64_t rowBytes = (bufferWidth * bits + 7) / 8;
        return uint32_t(std::max<uint64_t>(1, (rowBytes + 15) / 16) * 128);
    }
    return uint32_t((bufferWidth * bits + 7) / 8);
}

template <TextureFormat F, bool Swizzled>
uint32_t maxOffset(const LevelView& l) {
    // Offsets never decrease in x or y, so the last texel is the farthest one.
    return texelOffset<F, Swizzled>(l, l.width - 1, l.height - 1);
}

uint64_t levelExtent(TextureFormat f, bool swizzled, const LevelView& l) {
    uint64_t last = 0;
    switch (f) {
#define HOST_EXTENT_CASE(fmt)                                      \
    case TextureFormat::fmt:                                       \
        last = swizzled ? maxOffset<TextureFormat::fmt, true>(l)   \
                        : maxOffset<TextureFormat::fmt, false>(l); \
        break;
        HOST_EXTENT_CASE(T5650)
        HOST_EXTENT_CASE(T5551)
        HOST_EXTENT_CASE(T4444)
        HOST_EXTENT_CASE(T8888)
        HOST_EXTENT_CASE(Clut4)
        HOST_EXTENT_CASE(Clut8)
        HOST_EXTENT_CASE(Clut16)
        HOST_EXTENT_CASE(Clut32)
        HOST_EXTENT_CASE(Dxt1)
        HOST_EXTENT_CASE(Dxt3)
        HOST_EXTENT_CASE(Dxt5)
#undef HOST_EXTENT_CASE
    }
    // Bytes read at the last offset: one texel, a byte for 4-bit texels, or one DXT block.
    uint64_t tail = 2;
    if (f == TextureFormat::T8888 || f == TextureFormat::Clut32)
        tail = 4;
    else if (f == TextureFormat::Clut4 || f == TextureFormat::Clut8)
        tail = 1;
    else if (f == TextureFormat::Dxt1)
        tail = 8;
    else if (f == TextureFormat::Dxt3 || f == TextureFormat::Dxt5)
        tail = 16;
    return last + tail;
}

// Each bad level address is reported once (the first few dozen of them).
std::mutex g_badLevelLock;
uint32_t g_badLevels[32];
size_t g_badLevelCount = 0;

bool firstReportOf(uint32_t address) {
    std::lock_guard<std::mutex> lock(g_badLevelLock);
    for (size_t i = 0; i < g_badLevelCount; ++i)
        if (g_badLevels[i] == address)
            return false;
    if (g_badLevelCount == std::size(g_badLevels))
        return false;
    g_badLevels[g_badLevelCount++] = address;
    return true;
}

// Level sizes of the GE stay far below this; larger register values are clamped to it, which
// keeps every texel offset within 32 bits.
constexpr uint32_t kMaxDimension = 1u << 12;

LevelView computeLevel(const TextureState& s, int level) {
    LevelView v;
    const TextureLevel& tl = s.levels[level];
    v.width = std::clamp<uint32_t>(tl.width, 1, kMaxDimension);
    v.height = std::clamp<uint32_t>(tl.height, 1, kMaxDimension);
    const bool swizzled = s.swizzled && !isDxt(s.format);
    v.pitch = rowPitch(s.format, swizzled, std::min<uint32_t>(tl.bufferWidth, 0xFFFF));
    const uint64_t extent = levelExtent(s.format, swizzled, v);
    if (extent > 0xFFFFFFFFull || uint64_t(tl.address) + extent > 0x100000000ull ||
        !guest::isValid(tl.address, uint32_t(extent))) {
        if (firstReportOf(tl.address))
            log(LogLevel::Warning,
                "texture level %d at 0x%08x (%llu bytes) is outside guest memory; it samples "
                "as transparent black",
                level, tl.address, static_cast<unsigned long long>(extent));
        return v;
    }
    v.data = static_cast<const uint8_t*>(guest::toHost(tl.address));
    v.bytes = uint32_t(extent);
    return v;
}

// The guest arena never moves and its regions never change, so a level's geometry and
// validity depend only on its registers: remember the last one per level index.
struct LevelMemo {
    uint32_t address = 0, bufferWidth = 0, width = 0, height = 0;
    TextureFormat format = TextureFormat::T5650;
    bool swizzled = false;
    bool used = false;
    LevelView view;
};
thread_local LevelMemo t_levelMemo[8];

inline LevelView resolveLevel(const TextureState& s, int level) {
    level = std::clamp(level, 0, 7);
    const TextureLevel& tl = s.levels[level];
    LevelMemo& m = t_levelMemo[level];
    if (m.used && m.address == tl.address && m.width == tl.width && m.height == tl.height &&
        m.bufferWidth == tl.bufferWidth && m.format == s.format && m.swizzled == s.swizzled)
        return m.view;
    m.view = computeLevel(s, level);
    m.address = tl.address;
    m.bufferWidth = tl.bufferWidth;
    m.width = tl.width;
    m.height = tl.height;
    m.format = s.format;
    m.swizzled = s.swizzled;
    m.used = true;
    return m.view;
}

// ---- CLUT look-up.
inline Rgba clutEntry(const TextureState& s, uint32_t raw) {
    const uint32_t shift = uint32_t(s.clutShift) & 31;
    const uint32_t index =
        ((raw >> shift) & uint32_t(s.clutMask & 0xFF)) | ((uint32_t(s.clutStart) & 0x1F) << 4);
    if (!s.clutCache)
        return kTransparentBlack;
    switch (s.clutFormat) {
        case PixelFormat::P5650:
            return decode5650(load16(s.clutCache + (index & 0x1FF) * 2));
        case PixelFormat::P5551:
            return decode5551(load16(s.clutCache + (index & 0x1FF) * 2));
        case PixelFormat::P4444:
            return decode4444(load16(s.clutCache + (index & 0x1FF) * 2));
        case PixelFormat::P8888:
            return decode8888(load32(s.clutCache + (index & 0xFF) * 4));
    }
    return kTransparentBlack;
}

// ---- DXT blocks: 8 bytes of colour (32 bits of 2-bit indices, row y in byte y, then the two
// 565 colours), followed for DXT3 by 4 rows of 4-bit alphas (a reads as a * 16) and for DXT5
// by 48 bits of 3-bit alpha indices and the two reference alphas.
inline uint8_t mix23(uint8_t a, uint8_t b) {
    return uint8_t((2 * a + b) / 3);
}
inline uint8_t mix12(uint8_t a, uint8_t b) {
    return uint8_t((a + b) / 2);
}

// The end colours have red in the high bits and expand with zero low bits (0xFFFF is
// (0xF8, 0xFC, 0xF8)); the mixes are made from the expanded colours, truncated. A block whose
// first colour is not above the second has three colours and black, in every DXT format.
inline Rgba dxtEnd(uint32_t c) {
    return {uint8_t((c >> 11) << 3), uint8_t(((c >> 5) & 0x3F) << 2), uint8_t((c & 0x1F) << 3),
            255};
}

inline Rgba dxtColour(const uint8_t* block, uint32_t x, uint32_t y) {
    const uint32_t bits = load32(block);
    const uint32_t c0 = load16(block + 4);
    const uint32_t c1 = load16(block + 6);
    const uint32_t index = (bits >> ((y & 3) * 8 + (x & 3) * 2)) & 3;
    if (index == 0)
        return dxtEnd(c0);
    if (index == 1)
        return dxtEnd(c1);
    const Rgba a = dxtEnd(c0);
    const Rgba b = dxtEnd(c1);
    if (c0 > c1) {
        if (index == 2)
            return {mix23(a.r, b.r), mix23(a.g, b.g), mix23(a.b, b.b), 255};
        return {mix23(b.r, a.r), mix23(b.g, a.g), mix23(b.b, a.b), 255};
    }
    if (index == 2)
        return {mix12(a.r, b.r), mix12(a.g, b.g), mix12(a.b, b.b), 255};
    return kTransparentBlack;
}

inline uint8_t dxt5Alpha(const uint8_t* block, uint32_t x, uint32_t y) {
    const uint64_t codes = uint64_t(load32(block + 8)) | (uint64_t(load16(block + 12)) << 32);
    const uint32_t a0 = block[14];
    const uint32_t a1 = block[15];
    const uint32_t code = uint32_t(codes >> (((y & 3) * 4 + (x & 3)) * 3)) & 7;
    if (code == 0)
        return uint8_t(a0);
    if (code == 1)
        return uint8_t(a1);
    if (a0 > a1)
        return uint8_t((a0 * (8 - code) + a1 * (code - 1)) / 7);
    if (code == 6)
        return 0;
    if (code == 7)
        return 255;
    return uint8_t((a0 * (6 - code) + a1 * (code - 1)) / 5);
}

// One texel of a valid level; x < width and y < height.
template <TextureFormat F, bool Swizzled>
inline Rgba texel(const TextureState& s, const LevelView& l, uint32_t x, uint32_t y) {
    const uint8_t* p = l.data + texelOffset<F, Swizzled>(l, x, y);
    if constexpr (F == TextureFormat::T5650) {
        return decode5650(load16(p));
    } else if constexpr (F == TextureFormat::T5551) {
        return decode5551(load16(p));
    } else if constexpr (F == TextureFormat::T4444) {
        return decode4444(load16(p));
    } else if constexpr (F == TextureFormat::T8888) {
        return decode8888(load32(p));
    } else if constexpr (F == TextureFormat::Clut4) {
        return clutEntry(s, (*p >> ((x & 1) * 4)) & 0xF);
    } else if constexpr (F == TextureFormat::Clut8) {
        return clutEntry(s, *p);
    } else if constexpr (F == TextureFormat::Clut16) {
        return clutEntry(s, load16(p));
    } else if constexpr (F == TextureFormat::Clut32) {
        return clutEntry(s, load32(p));
    } else if constexpr (F == TextureFormat::Dxt1) {
        return dxtColour(p, x, y);
    } else if constexpr (F == TextureFormat::Dxt3) {
        Rgba c = dxtColour(p, x, y);
        c.a = uint8_t(((load16(p + 8 + (y & 3) * 2) >> ((x & 3) * 4)) & 0xF) << 4);
        return c;
    } else {
        Rgba c = dxtColour(p, x, y);
        c.a = dxt5Alpha(p, x, y);
        return c;
    }
}

inline Rgba lerp2(Rgba a, Rgba b, uint32_t f) {
    // f in 0..256.
    const uint32_t g = 256 - f;
    return {uint8_t((a.r * g + b.r * f + 128) >> 8), uint8_t((a.g * g + b.g * f + 128) >> 8),
            uint8_t((a.b * g + b.b * f + 128) >> 8), uint8_t((a.a * g + b.a * f + 128) >> 8)};
}

inline Rgba bilinear(Rgba c00, Rgba c10, Rgba c01, Rgba c11, uint32_t fu, uint32_t fv) {
    return bilinearMix(c00, c10, c01, c11, fu, fv);
}

// Texel sources of the filters: a level read in place from guest memory, or decoded texels.
template <TextureFormat F, bool Swizzled>
struct GuestSource {
    const TextureState& s;
    const LevelView& l;
    Rgba at(uint32_t x, uint32_t y) const { return texel<F, Swizzled>(s, l, x, y); }
};
struct DecodedSource {
    const Rgba* texels;
    uint32_t width;
    Rgba at(uint32_t x, uint32_t y) const { return texels[y * width + x]; }
};

using namespace texel;

template <class Source>
inline Rgba filterLevel(const Source& src, uint32_t w, uint32_t h, TextureWrap wrapU,
                        TextureWrap wrapV, float u, float v, bool linear) {
    if (!linear) {
        const uint32_t x = wrapAndLimit((toFixed(u, w) + kNearestBias) >> 8, w, wrapU);
        const uint32_t y = wrapAndLimit((toFixed(v, h) + kNearestBias) >> 8, h, wrapV);
        return src.at(x, y);
    }
    // Texel centres sit at half-texel positions; see kLinearBack.
    const int32_t fx = toFixed(u, w) - kLinearBack;
    const int32_t fy = toFixed(v, h) - kLinearBack;
    const uint32_t fu = uint32_t(fx) & kLinearWeightMask;
    const uint32_t fv = uint32_t(fy) & kLinearWeightMask;
    const uint32_t x0 = wrapAndLimit(fx >> 8, w, wrapU);
    const uint32_t x1 = wrapAndLimit((fx >> 8) + 1, w, wrapU);
    const uint32_t y0 = wrapAndLimit(fy >> 8, h, wrapV);
    const uint32_t y1 = wrapAndLimit((fy >> 8) + 1, h, wrapV);
    return bilinear(src.at(x0, y0), src.at(x1, y0), src.at(x0, y1), src.at(x1, y1), fu, fv);
}

template <TextureFormat F, bool Swizzled>
Rgba sampleLevel(const TextureState& s, const LevelView& l, float u, float v, bool linear) {
    return filterLevel(GuestSource<F, Swizzled>{s, l}, l.width, l.height, s.wrapU, s.wrapV, u, v,
                       linear);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HOST_HAVE_SSSE3_CLUT 1
const bool g_ssse3 = host::cpu::ssse3();

// The colours of 4-bit indices by channel, for clut4Run32.
struct Clut4Channels {
    alignas(16) uint8_t channel[4][16];
    explicit Clut4Channels(const Rgba* table) {
        for (int i = 0; i < 16; ++i) {
            channel[0][i] = table[i].r;
            channel[1][i] = table[i].g;
            channel[2][i] = table[i].b;
            channel[3][i] = table[i].a;
        }
    }
};

// 32 texels of 4-bit indices (16 bytes, the low nibble first) through the colours of `c`.
__attribute__((target("ssse3"))) void clut4Run32(const uint8_t* src, const Clut4Channels& c,
                                                 Rgba* out) {
    const auto& channel = c.channel;
    const __m128i tr = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[0])),
                  tg = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[1])),
                  tb = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[2])),
                  ta = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[3]));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i nibble = _mm_set1_epi8(0x0f);
    const __m128i lo = _mm_and_si128(v, nibble), hi = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
    const __m128i index[2] = {_mm_unpacklo_epi8(lo, hi), _mm_unpackhi_epi8(lo, hi)};
    auto* o = reinterpret_cast<__m128i*>(out);
    for (int h = 0; h < 2; ++h) {
        const __m128i r = _mm_shuffle_epi8(tr, index[h]), g = _mm_shuffle_epi8(tg, index[h]),
                      b = _mm_shuffle_epi8(tb, index[h]), a = _mm_shuffle_epi8(ta, index[h]);
        const __m128i rgLo = _mm_unpacklo_epi8(r, g), baLo = _mm_unpacklo_epi8(b, a);
        const __m128i rgHi = _mm_unpackhi_epi8(r, g), baHi = _mm_unpackhi_epi8(b, a);
        _mm_storeu_si128(o + 4 * h + 0, _mm_unpacklo_epi16(rgLo, baLo));
        _mm_storeu_si128(o + 4 * h + 1, _mm_unpackhi_epi16(rgLo, baLo));
        _mm_storeu_si128(o + 4 * h + 2, _mm_unpacklo_epi16(rgHi, baHi));
        _mm_storeu_si128(o + 4 * h + 3, _mm_unpackhi_epi16(rgHi, baHi));
    }
}
#endif

// Rows of texels that share their bytes: a block row of swizzled or DXT storage, else one row.
template <TextureFormat F, bool Swizzled>
constexpr uint32_t kRowGroup = F >= TextureFormat::Dxt1 ? 4
                               : Swizzled               ? 8
                                                        : 1;

// The bytes [lo, hi) of level `l` that hold the texels of row groups [g0, g1).
template <TextureFormat F, bool Swizzled>
void groupBytes(const LevelView& l, uint32_t g0, uint32_t g1, uint32_t& lo, uint32_t& hi) {
    constexpr uint32_t group = kRowGroup<F, Swizzled>;
    const uint32_t y0 = g0 * group, y1 = std::min(l.height, g1 * group);
    // Offsets never decrease in x or y: the groups' texels lie in [lo, hi).
    lo = texelOffset<F, Swizzled>(l, 0, y0);
    hi = std::min<uint32_t>(l.bytes, texelOffset<F, Swizzled>(l, l.width - 1, y1 - 1) + 16);
}

// Sets pending[g] for the row groups g whose bytes differ between `old` and `now` (two copies
// of the level `l`'s bytes).
template <TextureFormat F, bool Swizzled>
void markChanged(const LevelView& l, const uint8_t* old, const uint8_t* now, uint8_t* pending) {
    constexpr uint32_t group = kRowGroup<F, Swizzled>;
    for (uint32_t y0 = 0, g = 0; y0 < l.height; y0 += group, ++g) {
        uint32_t lo, hi;
        groupBytes<F, Swizzled>(l, g, g + 1, lo, hi);
        if (std::memcmp(old + lo, now + lo, hi - lo) != 0)
            pending[g] = 1;
    }
}

// Clears unverified[g] for the row groups g holding rows of [first, end) when their bytes are
// the same in `old` and `now`, counting them in `verified`; false when they differ (some may be
// left unverified then). Neighbouring groups are compared in one run of bytes.
template <TextureFormat F, bool Swizzled>
bool verifyGroups(const LevelView& l, const uint8_t* old, const uint8_t* now, uint8_t* unverified,
                  uint32_t first, uint32_t end, uint32_t& verified) {
    constexpr uint32_t group = kRowGroup<F, Swizzled>;
    const uint32_t groups = (std::min(end, l.height) + group - 1) / group;
    for (uint32_t g = first / group; g < groups; ++g) {
        if (!unverified[g])
            continue;
        uint32_t g1 = g + 1;
        while (g1 < groups && unverified[g1])
            ++g1;
        uint32_t lo, hi;
        groupBytes<F, Swizzled>(l, g, g1, lo, hi);
        if (std::memcmp(old + lo, now + lo, hi - lo) != 0)
            return false;
        verified += g1 - g;
        std::fill(unverified + g, unverified + g1, uint8_t(0));
        g = g1;  // not unverified, or past the range
    }
    return true;
}

// Decodes into `out` the row groups of `l` that hold rows of [first, end) and are pending,
// and clears their marks. Returns how many it decoded.
template <TextureFormat F, bool Swizzled>
uint32_t decodeGroups(const TextureState& s, const LevelView& l, Rgba* out, uint8_t* pending,
                      uint32_t first, uint32_t end) {
    // 4- and 8-bit indices read their colours from a table of every index value.
    constexpr bool kTable = F == TextureFormat::Clut4 || F == TextureFormat::Clut8;
    Rgba table[kTable ? 256 : 1];
    bool tableMade = false;
    constexpr uint32_t group = kRowGroup<F, Swizzled>;
    end = std::min(end, l.height);
    uint32_t decoded = 0;
    for (uint32_t g = first / group; g * group < end; ++g) {
        if (!pending[g])
            continue;
        pending[g] = 0;
        ++decoded;
        const uint32_t y0 = g * group, y1 = std::min(l.height, y0 + group);
        if constexpr (kTable) {
            if (!tableMade) {
                for (uint32_t i = 0; i < 256; ++i)
                    table[i] = clutEntry(s, i);
                tableMade = true;
            }
        }
        Rgba* row = out + size_t(y0) * l.width;
#if defined(HOST_HAVE_SSSE3_CLUT)
        if constexpr (F == TextureFormat::Clut4) {
            // Rows of whole 16-byte runs (32 texels, a swizzled block's row) through the
            // table's 16 colours.
            if (g_ssse3 && l.width % 32 == 0) {
                const Clut4Channels channels(table);
                for (uint32_t y = y0; y < y1; ++y, row += l.width)
                    for (uint32_t x = 0; x < l.width; x += 32)
                        clut4Run32(l.data + texelOffset<F, Swizzled>(l, x, y), channels, row + x);
                continue;
            }
        }
#endif
        if constexpr (F == TextureFormat::T8888 && !Swizzled &&
                      std::endian::native == std::endian::little) {
            // A row's texels are its bytes: red in the low byte, as decode8888 reads them.
            for (uint32_t y = y0; y < y1; ++y, row += l.width)
                std::memcpy(row, l.data + texelOffset<F, Swizzled>(l, 0, y),
                            size_t(l.width) * sizeof(Rgba));
            continue;
        }
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = 0; x < l.width; ++x) {
                if constexpr (F == TextureFormat::Clut4)
                    *row++ =
                        table[(l.data[texelOffset<F, Swizzled>(l, x, y)] >> ((x & 1) * 4)) & 0xF];
                else if constexpr (F == TextureFormat::Clut8)
                    *row++ = table[l.data[texelOffset<F, Swizzled>(l, x, y)]];
                else
                    *row++ = texel<F, Swizzled>(s, l, x, y);
            }
    }
    return decoded;
}

// Which level or pair of levels a sample reads, from the level-of-detail mode and filters.
struct LevelChoice {
    int level = 0;
    int next = -1;      // second level of a linear blend between levels, or -1
    uint32_t frac = 0;  // weight of `next`, 0..255
    bool linear = false;
};

inline LevelChoice chooseLevels(const TextureState& s, float lod) {
    LevelChoice c;
    const float level = s.levelMode == TextureLevelMode::Constant ? s.levelBias : lod + s.levelBias;
    const bool minify = level > 0.0f;  // NaN magnifies
    const uint32_t filter = uint32_t(minify ? s.minFilter : s.magFilter);
    c.linear = (filter & 1) != 0;
    const int maxLevel = std::clamp(s.maxLevel, 0, 7);
    if (!minify || (filter & 4) == 0 || maxLevel == 0)
        return c;
    const float clamped = std::min(level, float(maxLevel));
    if ((filter & 2) == 0) {
        c.level = std::min(int(clamped + 0.5f), maxLevel);
        return c;
    }
    c.level = int(clamped);
    c.frac = uint32_t((clamped - float(c.level)) * 256.0f);
    if (c.level < maxLevel && c.frac != 0)
        c.next = c.level + 1;
    return c;
}

using SampleFn = Rgba (*)(const TextureState&, const LevelView&, float, float, bool);
using FetchFn = Rgba (*)(const TextureState&, const LevelView&, uint32_t, uint32_t);

#define HOST_FORMAT_TABLE(fn, swz)                                          \
    {                                                                       \
        fn<TextureFormat::T5650, swz>, fn<TextureFormat::T5551, swz>,       \
            fn<TextureFormat::T4444, swz>, fn<TextureFormat::T8888, swz>,   \
            fn<TextureFormat::Clut4, swz>, fn<TextureFormat::Clut8, swz>,   \
            fn<TextureFormat::Clut16, swz>, fn<TextureFormat::Clut32, swz>, \
            fn<TextureFormat::Dxt1, false>, fn<TextureFormat::Dxt3, false>, \
            fn<TextureFormat::Dxt5, false>                                  \
    }

constexpr SampleFn kSample[2][11] = {HOST_FORMAT_TABLE(sampleLevel, false),
                                     HOST_FORMAT_TABLE(sampleLevel, true)};
constexpr FetchFn kFetch[2][11] = {HOST_FORMAT_TABLE(texel, false), HOST_FORMAT_TABLE(texel, true)};
using MarkFn = void (*)(const LevelView&, const uint8_t*, const uint8_t*, uint8_t*);
constexpr MarkFn kMark[2][11] = {HOST_FORMAT_TABLE(markChanged, false),
                                 HOST_FORMAT_TABLE(markChanged, true)};
using VerifyFn = bool (*)(const LevelView&, const uint8_t*, const uint8_t*, uint8_t*, uint32_t,
                          uint32_t, uint32_t&);
constexpr VerifyFn kVerify[2][11] = {HOST_FORMAT_TABLE(verifyGroups, false),
                                     HOST_FORMAT_TABLE(verifyGroups, true)};
using DecodeFn = uint32_t (*)(const TextureState&, const LevelView&, Rgba*, uint8_t*, uint32_t,
                              uint32_t);
constexpr DecodeFn kDecode[2][11] = {HOST_FORMAT_TABLE(decodeGroups, false),
                                     HOST_FORMAT_TABLE(decodeGroups, true)};
#undef HOST_FORMAT_TABLE

inline bool validFormat(TextureFormat f) {
    return uint32_t(f) <= uint32_t(TextureFormat::Dxt5);
}

Rgba sampleOneLevel(const TextureState& s, int level, float u, float v, bool linear) {
    const LevelView l = resolveLevel(s, level);
    if (!l.data)
        return kTransparentBlack;
    return kSample[s.swizzled ? 1 : 0][int(s.format)](s, l, u, v, linear);
}

}  // namespace

Rgba decodePixel(PixelFormat format, uint32_t raw) {
    switch (format) {
        case PixelFormat::P5650:
            return decode5650(raw & 0xFFFF);
        case PixelFormat::P5551:
            return decode5551(raw & 0xFFFF);
        case PixelFormat::P4444:
            return decode4444(raw & 0xFFFF);
        case PixelFormat::P8888:
            return decode8888(raw);
    }
    return kTransparentBlack;
}

uint32_t encodePixel(PixelFormat format, Rgba c) {
    switch (format) {
        case PixelFormat::P5650:
            return uint32_t(c.r >> 3) | (uint32_t(c.g >> 2) << 5) | (uint32_t(c.b >> 3) << 11);
        case PixelFormat::P5551:
            return uint32_t(c.r >> 3) | (uint32_t(c.g >> 3) << 5) | (uint32_t(c.b >> 3) << 10) |
                   (uint32_t(c.a >> 7) << 15);
        case PixelFormat::P4444:
            return uint32_t(c.r >> 4) | (uint32_t(c.g >> 4) << 4) | (uint32_t(c.b >> 4) << 8) |
                   (uint32_t(c.a >> 4) << 12);
        case PixelFormat::P8888:
            return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) |
                   (uint32_t(c.a) << 24);
    }
    return 0;
}

int bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::P8888 ? 4 : 2;
}

Rgba fetchTexel(const TextureState& state, int level, int x, int y) {
    if (!validFormat(state.format))
        return kTransparentBlack;
    const LevelView l = resolveLevel(state, level);
    if (!l.data)
        return kTransparentBlack;
    const uint32_t cx = uint32_t(std::clamp<int>(x, 0, int(l.width) - 1));
    const uint32_t cy = uint32_t(std::clamp<int>(y, 0, int(l.height) - 1));
    return kFetch[state.swizzled ? 1 : 0][int(state.format)](state, l, cx, cy);
}

Rgba sampleTexture(const TextureState& state, float u, float v, float lod) {
    if (!validFormat(state.format))
        return kTransparentBlack;
    const LevelChoice c = chooseLevels(state, lod);
    const Rgba first = sampleOneLevel(state, c.level, u, v, c.linear);
    if (c.next < 0)
        return first;
    return lerp2(first, sampleOneLevel(state, c.next, u, v, c.linear), c.frac);
}

// ---- Decoded-texture cache.

namespace {

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint64_t mix64(uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// The hash of CLUT contents in cache keys: four lanes, each step a bijection of the lane's
// state, so a change of one word always changes the result.
uint64_t hashBytes(const uint8_t* p, size_t n) {
    constexpr uint64_t k = 0x9FB21C651E98DF25ull;
    uint64_t h[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                     0x27D4EB2F165667C5ull};
    const size_t total = n;
    for (; n >= 32; p += 32, n -= 32) {
        for (int i = 0; i < 4; ++i) {
            h[i] = (h[i] ^ load64(p + 8 * i)) * k;
            h[i] ^= h[i] >> 29;
        }
    }
    uint64_t r = mix64(h[0]) ^ mix64(h[1] + 1) ^ mix64(h[2] + 2) ^ mix64(h[3] + 3);
    for (; n > 0; ++p, --n)
        r = (r ^ *p) * k;
    return mix64(r ^ total);
}

// The bytes [first, end) of the CLUT cache that texels of `s` can read: the entries of every
// index the shift, mask and start give from the format's texel values (4-bit and 8-bit
// texels their own values, wider ones any 8 bits after the shift).
void clutReach(const TextureState& s, uint32_t& first, uint32_t& end) {
    const uint32_t values = s.format == TextureFormat::Clut4 ? 16 : 256;
    const uint32_t shift = s.format == TextureFormat::Clut4 || s.format == TextureFormat::Clut8
                               ? uint32_t(s.clutShift) & 31
                               : 0;
    const bool wide = s.clutFormat == PixelFormat::P8888;
    uint32_t lo = ~0u, hi = 0;
    for (uint32_t v = 0; v < values; ++v) {
        const uint32_t index =
            ((v >> shift) & uint32_t(s.clutMask & 0xFF)) | ((uint32_t(s.clutStart) & 0x1F) << 4);
        const uint32_t entry = wide ? index & 0xFF : index & 0x1FF;
        lo = std::min(lo, entry);
        hi = std::max(hi, entry);
    }
    const uint32_t size = wide ? 4 : 2;
    first = lo * size;
    end = (hi + 1) * size;
}

// The hash of the CLUT bytes [first, end) a texture reads; the last one is remembered (per
// thread), as draws in a row mostly use one CLUT.
uint64_t clutHash(const uint8_t* clut, uint32_t first, uint32_t end) {
    struct Memo {
        uint8_t bytes[1024];
        uint32_t first = 0, end = 0;
        uint64_t hash = 0;
        bool valid = false;
    };
    thread_local Memo memo;
    if (!memo.valid || memo.first != first || memo.end != end ||
        std::memcmp(memo.bytes, clut + first, end - first) != 0) {
        std::memcpy(memo.bytes, clut + first, end - first);
        memo.first = first;
        memo.end = end;
        memo.hash = hashBytes(clut + first, end - first) ^ mix64(first | uint64_t(end) << 32);
        memo.valid = true;
    }
    return memo.hash;
}

struct CacheKey {
    uint32_t address, bufferWidth, width, height;
    uint8_t format, swizzled, clutFormat, clutShift, clutMask, clutStart, hasClut;
    uint64_t clutHash;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& k) const {
        uint64_t h = mix64(uint64_t(k.address) | (uint64_t(k.bufferWidth) << 32));
        h = mix64(h ^ (uint64_t(k.width) | (uint64_t(k.height) << 32)));
        h = mix64(h ^
                  (uint64_t(k.format) | uint64_t(k.swizzled) << 8 | uint64_t(k.clutFormat) << 16 |
                   uint64_t(k.clutShift) << 24 | uint64_t(k.clutMask) << 32 |
                   uint64_t(k.clutStart) << 40 | uint64_t(k.hasClut) << 48));
        return size_t(h ^ k.clutHash);
    }
};

// A texel the decode writes before it is read: made without clearing.
struct DecodedTexel {
    Rgba c;
    DecodedTexel() {}
};
static_assert(sizeof(DecodedTexel) == 4);
struct DecodedByte {
    uint8_t b;
    DecodedByte() {}
};

struct CacheEntry : TextureCache::Rows {
    host::HostVector<DecodedTexel> texels;
    host::HostVector<DecodedByte> source;  // the level's bytes the texels were decoded from
    host::HostVector<uint8_t> pending;     // per row group: not decoded yet
    // Per row group: not compared with memory in this epoch yet (see TextureCache::find).
    host::HostVector<uint8_t> unverified;
    uint32_t rowGroup = 1, height = 0;  // rows of a row group and of the level
    uint64_t epoch = 0;                 // flush epoch in which the texels were last checked
    uint32_t sourceAddress = 0;
    bool uniform = false;  // every texel the same
    Rgba* data() { return &texels.data()->c; }
    uint8_t* sourceBytes() { return &source.data()->b; }
};

// The first row group in [g, end) not decoded or not compared yet (end when none), eight
// groups' marks at a time.
inline uint32_t firstNeeded(const uint8_t* pending, const uint8_t* unverified, uint32_t g,
                            uint32_t end) {
    for (; g + 8 <= end; g += 8) {
        uint64_t p, u;
        std::memcpy(&p, pending + g, 8);
        std::memcpy(&u, unverified + g, 8);
        if ((p | u) != 0)
            break;
    }
    if (std::endian::native == std::endian::little && g < end && end - g < 8 && end >= 8) {
        // The last eight groups' marks, those before g shifted out.
        uint64_t p, u;
        std::memcpy(&p, pending + end - 8, 8);
        std::memcpy(&u, unverified + end - 8, 8);
        if (((p | u) >> (8 * (8 - (end - g)))) == 0)
            return end;
    }
    while (g < end && !pending[g] && !unverified[g])
        ++g;
    return g;
}

bool allTexelsEqual(const Rgba* t, size_t n) {
    for (size_t i = 1; i < n; ++i)
        if (!(t[i] == t[0]))
            return false;
    return true;
}

// Above this many decoded bytes, entries not used since the last flush are dropped.
constexpr size_t kCacheBudget = size_t(64) << 20;

inline bool isIndexed(TextureFormat f) {
    return f >= TextureFormat::Clut4 && f <= TextureFormat::Clut32;
}

// Levels of at least this many bytes may be read in place (see readInPlace).
constexpr uint32_t kInPlaceBytes = 64 << 10;

// Whether a level's texels are read in place from guest memory rather than decoded: linear
// 8888 rows as wide as their buffer are the decoded texels' bytes already, and in main memory
// only the CPU writes them between lists, and block transfers, which are each followed by a
// flush: an entry there would always hold what memory holds. Small levels are decoded still,
// to know when every texel is the same.
inline bool readInPlace(const TextureState& s, const TextureLevel& tl, const LevelView& l) {
    return std::endian::native == std::endian::little && s.format == TextureFormat::T8888 &&
           !s.swizzled && tl.bufferWidth == l.width && l.bytes >= kInPlaceBytes &&
           tl.address >= guest::kMainBase && tl.address < guest::kMainEnd &&
           l.bytes <= guest::kMainEnd - tl.address;
}

}  // namespace

struct TextureCache::Impl {
    HOST_ALLOCATED
    host::HostUnorderedMap<CacheKey, CacheEntry, CacheKeyHash> entries;
    // The entries checked in this epoch (epoch == this one's), in no order.
    host::HostVector<CacheEntry*> checked;
    uint64_t epoch = 1;
    uint64_t generation = 0;
    size_t bytes = 0;
    void (*beforeChange)(void*) = nullptr;
    void* beforeChangeContext = nullptr;

    // clutReach() of the last indexed state asked for: most draws keep its CLUT registers.
    struct {
        uint8_t format = 0, shift = 0, mask = 0, start = 0, clutFormat = 0;
        bool valid = false;
        uint32_t first = 0, end = 0;
    } reach;
    void clutReachOf(const TextureState& s, uint32_t& first, uint32_t& end) {
        const uint8_t format = uint8_t(s.format), shift = uint8_t(s.clutShift & 31),
                      mask = uint8_t(s.clutMask & 0xFF), start = uint8_t(s.clutStart & 0x1F),
                      clutFormat = uint8_t(s.clutFormat);
        if (!reach.valid || reach.format != format || reach.shift != shift || reach.mask != mask ||
            reach.start != start || reach.clutFormat != clutFormat) {
            clutReach(s, reach.first, reach.end);
            reach = {format, shift, mask, start, clutFormat, true, reach.first, reach.end};
        }
        first = reach.first;
        end = reach.end;
    }

    void changing() {
        ++generation;
        if (beforeChange)
            beforeChange(beforeChangeContext);
    }

    // Compares the unverified row groups of `e` holding rows [first, end) with the level's
    // bytes in memory `l`. When one differs, the whole level is compared and copied, as a
    // flush's check does: the rows whose bytes changed are decoded again.
    void verifyRows(CacheEntry& e, const TextureState& state, const LevelView& l, uint32_t first,
                    uint32_t end) {
        const bool swizzled = state.swizzled && !isDxt(state.format);
        const int format = int(state.format);
        uint32_t verified = 0;
        const bool same = kVerify[swizzled][format](l, e.sourceBytes(), l.data, e.unverified.data(),
                                                    first, end, verified);
        e.unverifiedGroups -= verified;
        if (same)
            return;
        // Nothing queued reads the groups not verified in this epoch: no user has to finish.
        ++generation;
        kMark[swizzled][format](l, e.sourceBytes(), l.data, e.pending.data());
        std::memcpy(e.sourceBytes(), l.data, l.bytes);
        e.pendingGroups = uint32_t(std::count(e.pending.begin(), e.pending.end(), uint8_t(1)));
        e.uniform = false;
        std::fill(e.unverified.begin(), e.unverified.end(), uint8_t(0));
        e.unverifiedGroups = 0;
    }

    void dropStale() {
        changing();
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.epoch != epoch) {
                bytes -= it->second.texels.size() * sizeof(Rgba) + it->second.source.size();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() = default;

void TextureCache::flush() {
    ++impl_->epoch;
    ++impl_->generation;
    impl_->checked.clear();
}

void TextureCache::flushWritten(const std::array<uint32_t, 2>* ranges, size_t count) {
    Impl& d = *impl_;
    if (count == 0)
        return;
    // The ranges' hull first: most entries lie wholly outside it.
    uint64_t hullLo = ranges[0][0], hullHi = ranges[0][1];
    for (size_t i = 1; i < count; ++i) {
        hullLo = std::min<uint64_t>(hullLo, ranges[i][0]);
        hullHi = std::max<uint64_t>(hullHi, ranges[i][1]);
    }
    for (size_t k = 0; k < d.checked.size();) {
        CacheEntry& e = *d.checked[k];
        bool written = false;
        if (!(uint64_t(e.sourceAddress) < hullHi &&
              uint64_t(e.sourceAddress) + e.source.size() > hullLo)) {
            ++k;
            continue;
        }
        for (size_t i = 0; i < count && !written; ++i)
            written = uint64_t(e.sourceAddress) < ranges[i][1] &&
                      uint64_t(e.sourceAddress) + e.source.size() > ranges[i][0];
        if (!written) {
            ++k;
            continue;
        }
        e.epoch = 0;  // compared with memory again at its next use
        ++d.generation;
        d.checked[k] = d.checked.back();
        d.checked.pop_back();
    }
}

void TextureCache::setBeforeChange(void (*fn)(void*), void* context) {
    impl_->beforeChange = fn;
    impl_->beforeChangeContext = context;
}

void TextureCache::clear() {
    impl_->changing();
    impl_->entries.clear();
    impl_->checked.clear();
    impl_->bytes = 0;
    ++impl_->epoch;
    ++impl_->generation;
}

uint64_t TextureCache::generation() const {
    return impl_->generation;
}

size_t TextureCache::bytesHeld() const {
    return impl_->bytes;
}

const Rgba* TextureCache::level(const TextureState& state, int level, bool* uniform, bool lazy,
                                void** entry) {
    if (entry)
        *entry = nullptr;
    return find(state, level, uniform, lazy, entry);
}

void TextureCache::decodeRows(void* entry, const TextureState& state, int level, uint32_t first,
                              uint32_t end) {
    auto* e = static_cast<CacheEntry*>(entry);
    if (!e || (e->pendingGroups == 0 && e->unverifiedGroups == 0))
        return;
    // Most calls ask for rows compared and decoded already.
    const uint32_t group = e->rowGroup, groupEnd = (std::min(end, e->height) + group - 1) / group;
    if (firstNeeded(e->pending.data(), e->unverified.data(), first / group, groupEnd) >= groupEnd)
        return;
    level = std::clamp(level, 0, 7);
    LevelView held = resolveLevel(state, level);
    if (!held.data)
        return;
    if (e->unverifiedGroups != 0) {
        // Rows are compared 32 at a time at least: later calls nearby find them compared.
        constexpr uint32_t kChunk = 32;
        impl_->verifyRows(*e, state, held, first / kChunk * kChunk,
                          std::min(e->height, (end + kChunk - 1) / kChunk * kChunk));
    }
    if (e->pendingGroups == 0)
        return;
    held.data = e->sourceBytes();
    const bool swizzled = state.swizzled && !isDxt(state.format);
    e->pendingGroups -=
        kDecode[swizzled][int(state.format)](state, held, e->data(), e->pending.data(), first, end);
    if (e->pendingGroups == 0)
        e->uniform = allTexelsEqual(e->data(), e->texels.size());
}

const Rgba* TextureCache::find(const TextureState& state, int level, bool* uniform, bool lazy,
                               void** entry) {
    if (uniform)
        *uniform = false;
    if (!validFormat(state.format))
        return nullptr;
    level = std::clamp(level, 0, 7);
    const LevelView l = resolveLevel(state, level);
    if (!l.data)
        return nullptr;
    const TextureLevel& tl = state.levels[level];
    if (readInPlace(state, tl, l))
        return reinterpret_cast<const Rgba*>(l.data);
    const bool indexed = isIndexed(state.format);
    CacheKey key{};
    key.address = tl.address;
    key.bufferWidth = tl.bufferWidth;
    key.width = l.width;
    key.height = l.height;
    key.format = uint8_t(state.format);
    key.swizzled = uint8_t(state.swizzled && !isDxt(state.format));
    if (indexed) {
        key.clutFormat = uint8_t(state.clutFormat);
        key.clutShift = uint8_t(state.clutShift & 31);
        key.clutMask = uint8_t(state.clutMask & 0xFF);
        key.clutStart = uint8_t(state.clutStart & 0x1F);
        key.hasClut = state.clutCache != nullptr;
        uint32_t first, end;
        impl_->clutReachOf(state, first, end);
        key.clutHash = state.clutCache ? clutHash(state.clutCache, first, end) : 0;
    }

    Impl& d = *impl_;
    auto it = d.entries.find(key);
    // The pending row groups of an entry decoded from the bytes it holds (rows nothing drew
    // from yet: no user has to finish first).
    auto finish = [&](CacheEntry& e, uint32_t first, uint32_t end) {
        if (e.pendingGroups == 0)
            return;
        LevelView held = l;
        held.data = e.sourceBytes();
        e.pendingGroups -=
            kDecode[key.swizzled][key.format](state, held, e.data(), e.pending.data(), first, end);
        if (e.pendingGroups == 0)
            e.uniform = allTexelsEqual(e.data(), e.texels.size());
    };
    auto answer = [&](CacheEntry& e) {
        // Rows are compared as they are decoded only for lazy users, which ask for them; a
        // uniform level is all decoded and compared whole.
        if (e.unverifiedGroups != 0 &&
            (!lazy || !entry || (uniform && e.pendingGroups == 0 && e.uniform)))
            d.verifyRows(e, state, l, 0, l.height);
        if (!lazy)
            finish(e, 0, l.height);
        else if (entry)
            *entry = &e;
        if (uniform)
            *uniform = e.pendingGroups == 0 && e.uniform;
        return e.data();
    };
    if (it != d.entries.end() && it->second.epoch == d.epoch)
        return answer(it->second);
    ++d.generation;
    if (it != d.entries.end()) {
        CacheEntry& e = it->second;
        // A lazy user's rows in main memory are compared with memory as it asks for them (see
        // verifyRows): between lists only the CPU writes there, and within one only block
        // transfers, after which the entries they wrote are found again. Other entries are
        // compared whole.
        const bool byRows = lazy && entry && !(e.pendingGroups == 0 && e.uniform) &&
                            tl.address >= guest::kMainBase && tl.address < guest::kMainEnd &&
                            l.bytes <= guest::kMainEnd - tl.address;
        if (byRows || std::memcmp(e.sourceBytes(), l.data, e.source.size()) == 0) {
            std::fill(e.unverified.begin(), e.unverified.end(), uint8_t(byRows));
            e.unverifiedGroups = byRows ? uint32_t(e.unverified.size()) : 0;
            e.epoch = d.epoch;
            d.checked.push_back(&e);
            return answer(e);
        }
    }
    const bool fresh = it == d.entries.end();
    const uint32_t group = isDxt(state.format) ? 4 : key.swizzled ? 8 : 1;
    if (fresh) {
        if (d.bytes > kCacheBudget)
            d.dropStale();
        it = d.entries.try_emplace(key).first;
        it->second.texels.resize(size_t(l.width) * l.height);
        it->second.source.resize(l.bytes);
        it->second.pending.assign((l.height + group - 1) / group, 1);
        it->second.unverified.assign((l.height + group - 1) / group, 0);
        it->second.rowGroup = group;
        it->second.height = l.height;
        d.bytes += it->second.texels.size() * sizeof(Rgba) + l.bytes;
    }
    CacheEntry& e = it->second;
    if (!fresh) {
        d.changing();  // decoded again in place: only the rows whose bytes changed
        kMark[key.swizzled][key.format](l, e.sourceBytes(), l.data, e.pending.data());
    }
    std::memcpy(e.sourceBytes(), l.data, l.bytes);
    e.pendingGroups = uint32_t(std::count(e.pending.begin(), e.pending.end(), uint8_t(1)));
    e.uniform = false;
    std::fill(e.unverified.begin(), e.unverified.end(), uint8_t(0));
    e.unverifiedGroups = 0;
    e.epoch = d.epoch;
    d.checked.push_back(&e);
    e.sourceAddress = tl.address;
    return answer(e);
}

void PreparedTexture::decodeRowsFor(TextureCache& cache, float v0, float v1) const {
    const float h = float(height_[0]);
    const float lo = std::min(v0, v1) * h - 2.0f, hi = std::max(v0, v1) * h + 2.0f;
    // Two rows beyond the coordinates on either side, wrapped to the other edge where they
    // pass one (clamped, they read the edge row itself); all rows for coordinates far out or
    // not numbers, and for levels taller than the rows the GE addresses.
    if (!(lo > -h && hi < 2.0f * h && hi - lo < h) || height_[0] > texel::kLastAddressable + 1) {
        ensureAll(cache);
        return;
    }
    const int32_t first = int32_t(std::floor(lo)), end = int32_t(hi) + 1;
    const int32_t rows = int32_t(height_[0]);
    cache.decodeRows(lazyEntry_, state_, 0, uint32_t(std::max(first, 0)),
                     uint32_t(std::min(end, rows)));
    if (first < 0)
        cache.decodeRows(lazyEntry_, state_, 0, uint32_t(rows + first), uint32_t(rows));
    if (end > rows)
        cache.decodeRows(lazyEntry_, state_, 0, 0, uint32_t(end - rows));
}

void PreparedTexture::ensureAll(TextureCache& cache) const {
    if (lazy_)
        cache.decodeRows(lazyEntry_, state_, 0, 0, height_[0]);
}

void PreparedTexture::prepare(const TextureState& state, TextureCache& cache, bool lazy) {
    state_ = state;
    valid_ = validFormat(state.format);
    const int maxLevel = std::clamp(state.maxLevel, 0, 7);
    const int last = (uint32_t(state.minFilter) & 4) ? maxLevel : 0;
    lazy_ = lazy && valid_ && last == 0 && isIndexed(state.format);
    lazyEntry_ = nullptr;
    lazyRows_ = nullptr;
    fixedLinear_ = (uint32_t(state.magFilter) & 1) != 0;
    fixedLevel_ = last == 0 && (uint32_t(state.minFilter) & 1) == (uint32_t(state.magFilter) & 1);
    for (int i = 0; i < 8; ++i) {
        uniform_[i] = false;
        texels_[i] = valid_ && i <= last ? cache.level(state, i, &uniform_[i], lazy_ && i == 0,
                                                       i == 0 ? &lazyEntry_ : nullptr)
                                         : nullptr;
        width_[i] = std::clamp<uint32_t>(state.levels[i].width, 1, kMaxDimension);
        height_[i] = std::clamp<uint32_t>(state.levels[i].height, 1, kMaxDimension);
    }
    lazyRows_ = static_cast<const CacheEntry*>(lazyEntry_);
}

Rgba PreparedTexture::sample(float u, float v, float lod) const {
    if (!valid_ || !texels_[0])
        return kTransparentBlack;
    if (fixedLevel_)
        return filterLevel(DecodedSource{texels_[0], width_[0]}, width_[0], height_[0],
                           state_.wrapU, state_.wrapV, u, v, fixedLinear_);
    const LevelChoice c = chooseLevels(state_, lod);
    auto one = [&](int i) {
        if (!texels_[i])
            return kTransparentBlack;
        return filterLevel(DecodedSource{texels_[i], width_[i]}, width_[i], height_[i],
                           state_.wrapU, state_.wrapV, u, v, c.linear);
    };
    const Rgba first = one(c.level);
    if (c.next < 0)
        return first;
    return lerp2(first, one(c.next), c.frac);
}

bool PreparedTexture::singleLevel(float lod, Level& out) const {
    if (!valid_ || !texels_[0])
        return false;
    int level = 0;
    bool linear = fixedLinear_;
    if (!fixedLevel_) {
        const LevelChoice c = chooseLevels(state_, lod);
        if (c.next >= 0)
            return false;
        level = c.level;
        linear = c.linear;
    }
    if (!texels_[level])
        return false;
    out.texels = texels_[level];
    out.width = width_[level];
    out.height = height_[level];
    out.linear = linear;
    out.uniform = uniform_[level];
    out.wrapU = state_.wrapU;
    out.wrapV = state_.wrapV;
    return true;
}

}  // namespace host
