#include "platform/ge/GeEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/Log.h"
#include "platform/ge/GeRaster.h"
#include "platform/ge/RasterQueue.h"
#include "platform/mem/GuestMemory.h"

namespace ge {

uint32_t floatArg(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits >> 8;
}
float argFloat(uint32_t arg) {
    uint32_t bits = (arg & 0xffffff) << 8;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

namespace {

constexpr float kIdentity4x3[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr float kIdentity4x4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

inline Vec3 mul43(const float* m, const Vec3& p) {
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9],
            m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
            m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
}
#if defined(__SSE2__)
// cols[0] * x + cols[1] * y + cols[2] * z (+ cols[3]), lane by lane: each lane is worked out as
// mul33 (mul43) works out a coordinate of a 4x3 matrix (lane 3 zero), or the clip transform
// one, with the same operations in the same order.
inline __m128 rotateLanes(const float (*cols)[4], __m128 p) {
    __m128 r = _mm_mul_ps(_mm_load_ps(cols[0]), _mm_shuffle_ps(p, p, 0x00));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_load_ps(cols[1]), _mm_shuffle_ps(p, p, 0x55)));
    return _mm_add_ps(r, _mm_mul_ps(_mm_load_ps(cols[2]), _mm_shuffle_ps(p, p, 0xaa)));
}
inline __m128 transformLanes(const float (*cols)[4], __m128 p) {
    return _mm_add_ps(rotateLanes(cols, p), _mm_load_ps(cols[3]));
}
#endif
inline Vec3 mul33(const float* m, const Vec3& p) {
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z, m[1] * p.x + m[4] * p.y + m[7] * p.z,
            m[2] * p.x + m[5] * p.y + m[8] * p.z};
}
inline float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 normalised(const Vec3& v) {
    float l = std::sqrt(dot(v, v));
    if (l == 0.0f)
        return v;
    return {v.x / l, v.y / l, v.z / l};
}

struct Rgbf {
    float r, g, b, a;
};
inline Rgbf colourOf(uint32_t word, uint32_t alphaWord) {
    return {float(word & 0xff), float((word >> 8) & 0xff), float((word >> 16) & 0xff),
            float(alphaWord & 0xff)};
}

// Layout of one vertex of a vertex type.
struct VertexLayout {
    int tc, col, nrm, pos, wt, idx, weights, morphs;
    bool through;
    int wtOff, tcOff, colOff, nrmOff, posOff, size;
};

VertexLayout layoutOf(uint32_t vt) {
    VertexLayout l{};
    l.tc = (vt >> VT_TC_SHIFT) & 3;
    l.col = (vt >> VT_COL_SHIFT) & 7;
    l.nrm = (vt >> VT_NRM_SHIFT) & 3;
    l.pos = (vt >> VT_POS_SHIFT) & 3;
    l.wt = (vt >> VT_WT_SHIFT) & 3;
    l.idx = (vt >> VT_IDX_SHIFT) & 3;
    l.weights = int((vt >> VT_WCOUNT_SHIFT) & 7) + 1;
    l.morphs = int((vt >> VT_MCOUNT_SHIFT) & 7) + 1;
    l.through = vt & VT_THROUGH;
    int off = 0, maxAlign = 1;
    auto place = [&](int align, int bytes) {
        off = (off + align - 1) & ~(align - 1);
        int at = off;
        off += bytes;
        maxAlign = std::max(maxAlign, align);
        return at;
    };
    static const int kElem[4] = {0, 1, 2, 4};
    if (l.wt)
        l.wtOff = place(kElem[l.wt], kElem[l.wt] * l.weights);
    if (l.tc)
        l.tcOff = place(kElem[l.tc], kElem[l.tc] * 2);
    if (l.col)
        l.colOff = place(l.col == 7 ? 4 : 2, l.col == 7 ? 4 : 2);
    if (l.nrm)
        l.nrmOff = place(kElem[l.nrm], kElem[l.nrm] * 3);
    if (l.pos)
        l.posOff = place(kElem[l.pos], kElem[l.pos] * 3);
    l.size = (off + maxAlign - 1) & ~(maxAlign - 1);
    return l;
}

template <class T>
inline T rd(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// A colour of four bytes at q into the vertex's r, g, b and a. In one store where SSE2 is there:
// the stage that reads them loads all four at once, and a load spanning four smaller stores
// waits for them.
inline void decodeColour8888(const uint8_t* q, RawVertex& o) {
#if defined(__SSE2__)
    static_assert(offsetof(RawVertex, g) == offsetof(RawVertex, r) + 4 &&
                  offsetof(RawVertex, b) == offsetof(RawVertex, r) + 8 &&
                  offsetof(RawVertex, a) == offsetof(RawVertex, r) + 12);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(rd<int32_t>(q));
    const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    _mm_storeu_ps(reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(&o) + offsetof(RawVertex, r)),
                  _mm_cvtepi32_ps(words));
#else
    o.r = q[0];
    o.g = q[1];
    o.b = q[2];
    o.a = q[3];
#endif
}

inline float expand(uint32_t v, int bits) {
    uint32_t max = (1u << bits) - 1;
    return float(v) * 255.0f / float(max);
}

// Decodes one (non-morphed) vertex. The kinds of its weights, texture coordinates, colour,
// normal and position are the layout's (-1) or fixed, for layouts outside through mode.
template <int Tc = -1, int Col = -1, int Nrm = -1, int Pos = -1, int Wt = 0>
inline void decodeFields(const VertexLayout& l, const uint8_t* p, RawVertex& o) {
    constexpr bool kFixed = Tc >= 0;
    const int tc = kFixed ? Tc : l.tc, col = kFixed ? Col : l.col, nrm = kFixed ? Nrm : l.nrm,
              pos = kFixed ? Pos : l.pos;
    const bool through = !kFixed && l.through;
    if (kFixed && Wt == 3) {
        for (int i = 0; i < l.weights; ++i)
            o.weights[i] = rd<float>(p + l.wtOff + 4 * i);
    } else if (!kFixed && l.wt) {
        for (int i = 0; i < l.weights; ++i) {
            const uint8_t* q = p + l.wtOff;
            o.weights[i] = l.wt == 1   ? float(q[i]) / 128.0f
                           : l.wt == 2 ? float(rd<uint16_t>(q + 2 * i)) / 32768.0f
                                       : rd<float>(q + 4 * i);
        }
    }
    if (tc) {
        const uint8_t* q = p + l.tcOff;
        if (tc == 1) {
            o.u = q[0];
            o.v = q[1];
            if (!through) {
                o.u /= 128.0f;
                o.v /= 128.0f;
            }
        } else if (tc == 2) {
            o.u = rd<uint16_t>(q);
            o.v = rd<uint16_t>(q + 2);
            if (!through) {
                o.u /= 32768.0f;
                o.v /= 32768.0f;
            }
        } else {
            o.u = rd<float>(q);
            o.v = rd<float>(q + 4);
        }
    }
    if (col >= 4) {
        const uint8_t* q = p + l.colOff;
        o.hasColour = true;
        if (col == 7) {
            decodeColour8888(q, o);
        } else {
            uint32_t c = rd<uint16_t>(q);
            if (col == 4) {
                o.r = expand(c & 31, 5);
                o.g = expand((c >> 5) & 63, 6);
                o.b = expand((c >> 11) & 31, 5);
                o.a = 255;
            } else if (col == 5) {
                o.r = expand(c & 31, 5);
                o.g = expand((c >> 5) & 31, 5);
                o.b = expand((c >> 10) & 31, 5);
                o.a = (c & 0x8000) ? 255 : 0;
            } else {
                o.r = expand(c & 15, 4);
                o.g = expand((c >> 4) & 15, 4);
                o.b = expand((c >> 8) & 15, 4);
                o.a = expand((c >> 12) & 15, 4);
            }
        }
    }
    auto vec = [&](int kind, const uint8_t* q, bool isPos) -> Vec3 {
        if (kind == 1) {
            if (through && isPos)
                return {float(int8_t(q[0])), float(int8_t(q[1])), float(q[2])};
            return {int8_t(q[0]) / 128.0f, int8_t(q[1]) / 128.0f, int8_t(q[2]) / 128.0f};
        }
        if (kind == 2) {
            if (through && isPos)
                return {float(rd<int16_t>(q)), float(rd<int16_t>(q + 2)),
                        float(rd<uint16_t>(q + 4))};
            return {rd<int16_t>(q) / 32768.0f, rd<int16_t>(q + 2) / 32768.0f,
                    rd<int16_t>(q + 4) / 32768.0f};
        }
        return {rd<float>(q), rd<float>(q + 4), rd<float>(q + 8)};
    };
    if (nrm)
        o.normal = vec(nrm, p + l.nrmOff, false);
    if (pos)
        o.pos = vec(pos, p + l.posOff, true);
}

void decodeOne(const VertexLayout& l, const uint8_t* p, RawVertex& o) {
    decodeFields(l, p, o);
}

void decodeMorphed(const VertexLayout& l, const uint8_t* p, const float* morphW, RawVertex& o) {
    o = RawVertex{};
    if (l.morphs == 1) {
        decodeOne(l, p, o);
        return;
    }
    RawVertex t;
    for (int m = 0; m < l.morphs; ++m) {
        t = RawVertex{};
        decodeOne(l, p + m * l.size, t);
        float w = morphW[m];
        for (int i = 0; i < 8; ++i)
            o.weights[i] += w * t.weights[i];
        o.u += w * t.u;
        o.v += w * t.v;
        o.r += w * t.r;
        o.g += w * t.g;
        o.b += w * t.b;
        o.a += w * t.a;
        o.normal = {o.normal.x + w * t.normal.x, o.normal.y + w * t.normal.y,
                    o.normal.z + w * t.normal.z};
        o.pos = {o.pos.x + w * t.pos.x, o.pos.y + w * t.pos.y, o.pos.z + w * t.pos.z};
        o.hasColour = t.hasColour;
    }
}

// Decodes one vertex; `lastUv` holds the texture coordinates the GE read last, which a
// vertex format without coordinates reuses (and a format with them replaces).
void decodeVertex(const VertexLayout& l, const uint8_t* p, const float* morphW, RawVertex& o,
                  float lastUv[2]) {
    decodeMorphed(l, p, morphW, o);
    if (l.tc) {
        lastUv[0] = o.u;
        lastUv[1] = o.v;
    } else {
        o.u = lastUv[0];
        o.v = lastUv[1];
    }
}

using VertexDecoder = void (*)(const VertexLayout&, const uint8_t*, const float*, RawVertex&,
                               float[2]);

// decodeVertex for layouts of one morph, without weights or with float ones, outside through
// mode, of the kinds given (decodeFields).
template <int Tc, int Col, int Nrm, int Pos, int Wt = 0>
void decodePlainVertex(const VertexLayout& l, const uint8_t* p, const float*, RawVertex& o,
                       float lastUv[2]) {
    o = RawVertex{};
    decodeFields<Tc, Col, Nrm, Pos, Wt>(l, p, o);
    if (Tc) {
        lastUv[0] = o.u;
        lastUv[1] = o.v;
    } else {
        o.u = lastUv[0];
        o.v = lastUv[1];
    }
}

// The decoder of a layout: decodeVertex, or one of its kinds fixed for the float layouts the
// games' models use.
VertexDecoder vertexDecoder(const VertexLayout& l) {
    if (l.morphs != 1 || (l.wt != 0 && l.wt != 3) || l.through || l.pos != 3 ||
        (l.tc != 0 && l.tc != 3) || (l.col != 0 && l.col != 7) || (l.nrm != 0 && l.nrm != 3))
        return decodeVertex;
    static constexpr VertexDecoder kPlain[2][2][2][2] = {
        {{{decodePlainVertex<0, 0, 0, 3>, decodePlainVertex<0, 0, 3, 3>},
          {decodePlainVertex<0, 7, 0, 3>, decodePlainVertex<0, 7, 3, 3>}},
         {{decodePlainVertex<3, 0, 0, 3>, decodePlainVertex<3, 0, 3, 3>},
          {decodePlainVertex<3, 7, 0, 3>, decodePlainVertex<3, 7, 3, 3>}}},
        {{{decodePlainVertex<0, 0, 0, 3, 3>, decodePlainVertex<0, 0, 3, 3, 3>},
          {decodePlainVertex<0, 7, 0, 3, 3>, decodePlainVertex<0, 7, 3, 3, 3>}},
         {{decodePlainVertex<3, 0, 0, 3, 3>, decodePlainVertex<3, 0, 3, 3, 3>},
          {decodePlainVertex<3, 7, 0, 3, 3>, decodePlainVertex<3, 7, 3, 3, 3>}}}};
    return kPlain[l.wt == 3][l.tc == 3][l.col == 7][l.nrm == 3];
}

// A vertex in clip space with its attributes, before the divide.
struct ClipVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b, a, sr, sg, sb;
    float fog;
};

ClipVertex lerpClip(const ClipVertex& a, const ClipVertex& b, float t) {
    auto L = [t](float x, float y) { return x + (y - x) * t; };
    return {L(a.x, b.x),   L(a.y, b.y),   L(a.z, b.z),   L(a.w, b.w),    L(a.u, b.u),
            L(a.v, b.v),   L(a.r, b.r),   L(a.g, b.g),   L(a.b, b.b),    L(a.a, b.a),
            L(a.sr, b.sr), L(a.sg, b.sg), L(a.sb, b.sb), L(a.fog, b.fog)};
}

struct Viewport {
    float sx, sy, sz, cx, cy, cz, ox, oy;
};

// Written field by field into its place: a copy of a vertex just written so would wait for
// those stores.
void project(const ClipVertex& c, const Viewport& vp, ScreenVertex& s) {
    float iw = c.w != 0.0f ? 1.0f / c.w : 0.0f;
    s.x = c.x * iw * vp.sx + vp.cx - vp.ox;
    s.y = c.y * iw * vp.sy + vp.cy - vp.oy;
    // z is divided by w, not multiplied by 1 / w: a z that maps to a whole depth gives it.
    s.z = (c.w != 0.0f ? c.z / c.w : 0.0f) * vp.sz + vp.cz;
    s.invW = iw;
    s.u = c.u;
    s.v = c.v;
    s.r = c.r;
    s.g = c.g;
    s.b = c.b;
    s.a = c.a;
    s.sr = c.sr;
    s.sg = c.sg;
    s.sb = c.sb;
    s.fog = c.fog;
}

// proj * view as one 4x4 matrix (column-major).
void viewProjection(const GeState& st, float out[16]) {
    float v4[16] = {st.view[0], st.view[1], st.view[2], 0, st.view[3], st.view[4],  st.view[5],  0,
                    st.view[6], st.view[7], st.view[8], 0, st.view[9], st.view[10], st.view[11], 1};
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += st.proj[k * 4 + rr] * v4[c * 4 + k];
            out[c * 4 + rr] = sum;
        }
}

// Which x and y bounds of clip space a vertex lies beyond (bits: left, right, bottom, top).
inline uint32_t outcodeXY(const ClipVertex& v) {
    return (v.x < -v.w ? 1u : 0u) | (v.x > v.w ? 2u : 0u) | (v.y < -v.w ? 4u : 0u) |
           (v.y > v.w ? 8u : 0u);
}
// A primitive wholly beyond one of those bounds is culled, whatever the clip enable says.
inline bool beyondOneBound(std::initializer_list<const ClipVertex*> vs) {
    uint32_t all = 0xf;
    for (const ClipVertex* v : vs)
        all &= outcodeXY(*v);
    return all != 0;
}

inline bool inside(const ClipVertex& v) {
    return v.z >= -v.w && v.w > 1e-6f;
}
inline float nearDist(const ClipVertex& v) {
    return std::min(v.z + v.w, v.w - 1e-6f);  // inside when >= 0
}

}  // namespace

GeEngine& engine() {
    static GeEngine instance;
    return instance;
}

namespace {
// Whether a draw with these registers reads the CLUT: only the indexed formats do.
bool readsClut(const uint32_t* regs) {
    const uint32_t format = regs[TEXFORMAT] & 0xf;
    return (regs[TEXTURE] & 1) && format >= 4 && format <= 7;
}
}  // namespace

// The render setup depends on the registers other than those of drawing, jumps and matrix
// uploads (below 0x11, bones 0x2A-0x2B, matrices 0x3A-0x41), the CLUT, whether the draw is in
// through mode, the fast-path switch and the texture cache's answers. The setups of the last
// few register states are kept: menus draw text and panels in turn.
struct GeEngine::SetupCache {
    HOST_ALLOCATED
    struct Entry {
        RasterSetup setup;
        bool valid = false;
        bool through = false, fastPaths = false;
        uint64_t textures = 0;
        uint32_t regs[256] = {};
        uint8_t clut[1024] = {};
    };
    static constexpr int kEntries = 4;
    Entry entries[kEntries];
    int current = 0;  // the entry of the last draw
    int next = 1;     // the entry a new setup replaces
    static constexpr std::array<std::array<int, 2>, 3> kRegRanges{
        {{0x11, 0x2A}, {0x2C, 0x3A}, {0x42, 0x100}}};
    void invalidate() {
        for (Entry& e : entries)
            e.valid = false;
    }
};

GeEngine::GeEngine()
    : raster_(std::make_unique<RasterQueue>()), setupCache_(std::make_unique<SetupCache>()) {
    // Queued primitives sample decoded texels: they are drawn before any entry changes.
    textures_.setBeforeChange([](void* self) { static_cast<GeEngine*>(self)->flushRaster(); },
                              this);
    reset();
}

GeEngine::~GeEngine() = default;

void GeEngine::reset() {
    setupCache_->invalidate();
    state_ = GeState{};
    std::memcpy(state_.world, kIdentity4x3, sizeof state_.world);
    std::memcpy(state_.view, kIdentity4x3, sizeof state_.view);
    std::memcpy(state_.tgen, kIdentity4x3, sizeof state_.tgen);
    std::memcpy(state_.proj, kIdentity4x4, sizeof state_.proj);
    for (auto& b : state_.bones)
        std::memcpy(b, kIdentity4x3, sizeof b);
    for (int i = 0; i < 256; ++i)
        state_.regs[i] = uint32_t(i) << 24;
    // Power-on values that make an unconfigured draw harmless.
    state_.regs[SCISSOR2] = word(SCISSOR2, 479 | (271 << 10));
    state_.regs[MAXZ] = word(MAXZ, 0xffff);
    state_.regs[SHADEMODE] = word(SHADEMODE, 1);
    state_.regs[TEXSCALEU] = word(TEXSCALEU, floatArg(1.0f));
    state_.regs[TEXSCALEV] = word(TEXSCALEV, floatArg(1.0f));
    state_.regs[ALPHATESTFUNC] = word(ALPHATESTFUNC, 0xff0001);
    state_.regs[STENCILTESTFUNC] = word(STENCILTESTFUNC, 0xff0001);
    state_.regs[ZTESTFUNC] = word(ZTESTFUNC, 1);
    state_.regs[TEXFUNC] = word(TEXFUNC, 0);
    state_.regs[LOGICOP] = word(LOGICOP, 3);
    state_.regs[MORPH0] = word(MORPH0, floatArg(1.0f));
    for (int i = 0; i < 4; ++i)
        state_.regs[LKA0 + 3 * i] = word(LKA0 + 3 * i, floatArg(1.0f));
    pixelsDrawn = 0;
    stats = RasterStats{};
    verticesProcessed_ = 0;
    bboxVisible = true;
    faulted_ = false;
    lastUv_[0] = lastUv_[1] = 0.0f;
    raster_->discard();
    clearWrites();
    textures_.clear();
}

uint32_t GeEngine::relative(const ListContext& ctx, uint32_t arg) const {
    return (((state_.regs[BASE] & 0x00ff0000) << 8) | (arg & 0x00ffffff)) + ctx.offset;
}

// Inlined in the list walk, which takes most matrix words.
[[gnu::always_inline]] inline void GeEngine::loadMatrixWord(uint8_t cmd, uint32_t arg) {
    float f = argFloat(arg);
    GeState& s = state_;
    switch (cmd) {
        case WORLDDATA:
            if (s.worldIndex < 12)
                s.world[s.worldIndex++] = f;
            break;
        case VIEWDATA:
            if (s.viewIndex < 12)
                s.view[s.viewIndex++] = f;
            break;
        case PROJDATA:
            if (s.projIndex < 16)
                s.proj[s.projIndex++] = f;
            break;
        case TGENDATA:
            if (s.tgenIndex < 12)
                s.tgen[s.tgenIndex++] = f;
            break;
        case BONEDATA:
            if (s.boneIndex < 96) {
                s.bones[s.boneIndex / 12][s.boneIndex % 12] = f;
                ++s.boneIndex;
            }
            break;
        default:
            break;
    }
}

void GeEngine::loadClut() {
    uint32_t addr =
        (state_.regs[CLUTADDR] & 0xfffff0) | ((state_.regs[CLUTADDRUPPER] & 0x0f0000) << 8);
    uint32_t bytes = std::min<uint32_t>((state_.regs[LOADCLUT] & 0x3f) * 32, 1024);
    if (bytes == 0)
        return;
    if (!guest::isValid(addr, bytes)) {
        host::log(host::LogLevel::Error, "GE: CLUT load from bad address 0x%08x", addr);
        faulted_ = true;
        return;
    }
    if (raster_->mayWrite(addr, bytes))
        flushRaster();
    std::memcpy(state_.clut, guest::toHost(addr), bytes);
}

namespace {
// Texture level i's address, buffer width and size, from the registers.
inline host::TextureLevel textureLevelFromRegs(const uint32_t* r, int i) {
    host::TextureLevel l;
    l.address = (r[TEXADDR0 + i] & 0xfffff0) | ((r[TEXBUFWIDTH0 + i] & 0x0f0000) << 8);
    l.bufferWidth = r[TEXBUFWIDTH0 + i] & 0x7ff;
    const uint32_t size = r[TEXSIZE0 + i];
    l.width = 1u << std::min<uint32_t>(size & 0xf, 10);
    l.height = 1u << std::min<uint32_t>((size >> 8) & 0xf, 10);
    return l;
}
}  // namespace

void textureStateFromRegs(const GeState& st, host::TextureState& t) {
    const uint32_t* r = st.regs;
    uint32_t mode = r[TEXMODE];
    t.format = host::TextureFormat(std::min<uint32_t>(r[TEXFORMAT] & 0xf, 10));
    t.swizzled = mode & 1;
    t.maxLevel = std::min<int>((mode >> 16) & 7, 7);
    for (int i = 0; i < 8; ++i)
        t.levels[i] = textureLevelFromRegs(r, i);
    t.clutCache = st.clut;
    uint32_t cf = r[CLUTFORMAT];
    t.clutFormat = host::PixelFormat(cf & 3);
    t.clutShift = int((cf >> 2) & 0x1f);
    t.clutMask = int((cf >> 8) & 0xff);
    t.clutStart = int((cf >> 16) & 0x1f);
    uint32_t filt = r[TEXFILTER];
    auto filter = [](uint32_t v) {
        v &= 7;
        if (v == 2 || v == 3)
            v &= 1;
        return host::TextureFilter(v);
    };
    t.minFilter = filter(filt);
    t.magFilter = filter(filt >> 8);
    t.wrapU = host::TextureWrap(r[TEXWRAP] & 1);
    t.wrapV = host::TextureWrap((r[TEXWRAP] >> 8) & 1);
    uint32_t lev = r[TEXLEVEL];
    t.levelMode = host::TextureLevelMode(std::min<uint32_t>(lev & 3, 2));
    t.levelBias = float(int8_t((lev >> 16) & 0xff)) / 16.0f;
}

void GeEngine::blockTransfer(uint32_t arg) {
    const uint32_t* r = state_.regs;
    int bpp = (arg & 1) ? 4 : 2;
    uint32_t src = (r[TRANSFERSRC] & 0xfffff0) | ((r[TRANSFERSRCW] & 0xff0000) << 8);
    uint32_t dst = (r[TRANSFERDST] & 0xfffff0) | ((r[TRANSFERDSTW] & 0xff0000) << 8);
    int srcW = int(r[TRANSFERSRCW] & 0x7f8), dstW = int(r[TRANSFERDSTW] & 0x7f8);
    int sx = int(r[TRANSFERSRCPOS] & 0x3ff), sy = int((r[TRANSFERSRCPOS] >> 10) & 0x3ff);
    int dx = int(r[TRANSFERDSTPOS] & 0x3ff), dy = int((r[TRANSFERDSTPOS] >> 10) & 0x3ff);
    int w = int(r[TRANSFERSIZE] & 0x3ff) + 1, h = int((r[TRANSFERSIZE] >> 10) & 0x3ff) + 1;
    const uint64_t first = (uint64_t(dy) * uint32_t(dstW) + uint32_t(dx)) * uint32_t(bpp);
    const uint64_t last =
        (uint64_t(dy + h - 1) * uint32_t(dstW) + uint32_t(dx + w)) * uint32_t(bpp);
    if (uint64_t(dst) + last <= 0xffffffffu)
        noteWrite(dst + uint32_t(first), dst + uint32_t(last));
    if (!blockCopy(src, srcW, sx, sy, dst, dstW, dx, dy, w, h, bpp)) {
        host::log(host::LogLevel::Error, "GE: block transfer 0x%08x -> 0x%08x outside memory", src,
                  dst);
        faulted_ = true;
    }
}

// Where the vertices of one draw come from: arrays in guest memory, or vertices the patch
// tessellator made (decoded, in model space) with their own index list.
struct GeEngine::DrawSource {
    VertexLayout layout{};
    const uint8_t* vp = nullptr;
    int stride = 0;
    const uint8_t* ip = nullptr;
    int idxSize = 0;
    const RawVertex* raw = nullptr;
    const uint32_t* rawIndex = nullptr;
    bool patch = false;
    uint32_t maxIndex = 0;  // largest index of an indexed draw
};

// Indexed draws reaching past this index are transformed vertex by vertex.
constexpr uint32_t kMaxCachedIndex = 1u << 16;

bool GeEngine::fetchVertices(int count, DrawSource& src) {
    const uint32_t* r = state_.regs;
    // Most draws keep the vertex type of the draw before.
    static struct {
        uint32_t vt = ~0u;
        VertexLayout layout;
    } kept;
    const uint32_t vt = r[VTYPE] & 0xffffff;
    if (vt != kept.vt) {
        kept.layout = layoutOf(vt);
        kept.vt = vt;
    }
    const VertexLayout& l = src.layout = kept.layout;
    uint32_t vbase = vertexAddr, ibase = indexAddr;
    int stride = l.size * l.morphs;
    static const int kIdx[4] = {0, 1, 2, 4};
    int idxSize = kIdx[l.idx];
    // Check every byte the draw reads before touching any of it.
    uint32_t maxIndex = uint32_t(count - 1);
    if (idxSize) {
        if (!guest::isValid(ibase, uint32_t(count * idxSize))) {
            host::log(host::LogLevel::Error, "GE: index array at bad address 0x%08x", ibase);
            faulted_ = true;
            return false;
        }
        const uint8_t* ip = static_cast<const uint8_t*>(guest::toHost(ibase));
        maxIndex = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t ix = idxSize == 1   ? ip[i]
                          : idxSize == 2 ? rd<uint16_t>(ip + 2 * i)
                                         : rd<uint32_t>(ip + 4 * i);
            maxIndex = std::max(maxIndex, ix);
        }
    }
    uint64_t span = (uint64_t(maxIndex) + 1) * uint32_t(stride);
    if (stride == 0 || span > 0x7fffffff || !guest::isValid(vbase, uint32_t(span))) {
        host::log(host::LogLevel::Error, "GE: vertex array at bad address 0x%08x", vbase);
        faulted_ = true;
        return false;
    }
    if (raster_->mayWrite(vbase, span) ||
        (idxSize && raster_->mayWrite(ibase, uint64_t(count) * idxSize)))
        flushRaster();  // the vertices may be pixels still queued
    src.vp = static_cast<const uint8_t*>(guest::toHost(vbase));
    src.ip = idxSize ? static_cast<const uint8_t*>(guest::toHost(ibase)) : nullptr;
    src.stride = stride;
    src.idxSize = idxSize;
    src.maxIndex = maxIndex;
    if (idxSize)
        indexAddr += uint32_t(count * idxSize);
    else
        vertexAddr += uint32_t(count * stride);
    return true;
}

void GeEngine::drawPrimitive(uint32_t arg) {
    int count = int(arg & 0xffff);
    int prim = int((arg >> 16) & 7);
    if (count == 0)
        return;
    DrawSource src;
    if (fetchVertices(count, src))
        drawVertices(prim, count, src);
}

namespace {

struct LightSetup {
    bool on;
    int comp, kind;
    Vec3 pos, dir;
    Vec3 towards;  // a directional light's direction, normalised
    float ka, kb, kc, spotExp, spotCut;
    Rgbf amb, diff, specular;
};

// What the vertex stage of one draw reads from the registers, decoded once.
struct VertexStage {
    const GeState* st = nullptr;
    VertexLayout layout{};
    bool through = false, lighting = false, skinning = false;
    float morphW[8];
    Viewport view;
    uint32_t mapMode = 0, projSrc = 0;
    float uScale = 1, vScale = 1, uOff = 0, vOff = 0;
    float texW = 1, texH = 1;
    float fogEnd = 0, fogSlope = 0;
    bool fog = false;          // the setup fogs: only then is a vertex's fog read
    bool worldNormal = false;  // a light that is on or the environment map reads it
    bool reverseNormal = false;
    bool plain = false;  // transformed, unlit, unskinned, scaled coordinates (plainVertex)
    bool lanes = false;  // positions transformed four lanes at a time (clipPosition)
    Rgbf emissive, matAmbient, matDiffuse, matSpecular, ambientLight;
    float specPower = 0;
    uint32_t cmat = 0;
    LightSetup lights[4];
    bool separateSpecular = false;
    alignas(16) float viewProj[16];       // proj * view (4x4, column-major)
    alignas(16) float worldCols[4][4];    // the world matrix's columns, lane 3 zero
    alignas(16) float boneCols[8][4][4];  // the weighted bones' columns (when lanes and skinning)
    int envLight[2] = {0, 1};
};

void decodeVertexStage(const GeState& st, const VertexLayout& l, const RasterSetup& setup,
                       VertexStage& vs) {
    const uint32_t* r = st.regs;
    vs.st = &st;
    vs.layout = l;
    vs.through = l.through;
    for (int i = 0; i < 8; ++i)
        vs.morphW[i] = argFloat(r[MORPH0 + i]);
    vs.texW = float(setup.tex.levels[0].width);
    vs.texH = float(setup.tex.levels[0].height);
    if (!setup.textured) {
        const host::TextureLevel t = textureLevelFromRegs(r, 0);
        vs.texW = float(t.width);
        vs.texH = float(t.height);
    }
    vs.matAmbient = colourOf(r[MATERIALAMBIENT], r[MATERIALALPHA]);
    if (vs.through)
        return;  // through mode neither lights nor transforms: only the above is read
    vs.view = Viewport{argFloat(r[VPXSCALE]),
                       argFloat(r[VPYSCALE]),
                       argFloat(r[VPZSCALE]),
                       argFloat(r[VPXCENTER]),
                       argFloat(r[VPYCENTER]),
                       argFloat(r[VPZCENTER]),
                       float(r[OFFSETX] & 0xffff) / 16.0f,
                       float(r[OFFSETY] & 0xffff) / 16.0f};
    vs.lighting = (r[LIGHTING] & 1) != 0;
    vs.skinning = l.wt != 0;
    vs.mapMode = r[TEXMAPMODE] & 3;
    vs.projSrc = (r[TEXMAPMODE] >> 8) & 3;
    vs.uScale = argFloat(r[TEXSCALEU]);
    vs.vScale = argFloat(r[TEXSCALEV]);
    vs.uOff = argFloat(r[TEXOFFSETU]);
    vs.vOff = argFloat(r[TEXOFFSETV]);
    vs.fogEnd = argFloat(r[FOG1]);
    vs.fogSlope = argFloat(r[FOG2]);
    vs.fog = setup.fog;
    vs.reverseNormal = r[REVERSENORMAL] & 1;

    vs.emissive = colourOf(r[MATERIALEMISSIVE], 0);
    vs.matDiffuse = colourOf(r[MATERIALDIFFUSE], 0);
    vs.matSpecular = colourOf(r[MATERIALSPECULAR], 0);
    vs.ambientLight = colourOf(r[AMBIENTCOLOR], r[AMBIENTALPHA]);
    vs.specPower = argFloat(r[MATERIALSPECULARCOEF]);
    vs.cmat = r[MATERIALUPDATE] & 7;
    for (int i = 0; i < 4; ++i) {
        LightSetup& L = vs.lights[i];
        L.on = vs.lighting && (r[LIGHT0 + i] & 1);
        L.pos = {argFloat(r[LX0 + 3 * i]), argFloat(r[LX0 + 3 * i + 1]),
                 argFloat(r[LX0 + 3 * i + 2])};
        // Of a light that is off, only the position is read (by the environment map).
        if (!L.on)
            continue;
        L.comp = int(r[LIGHTTYPE0 + i] & 3);
        L.kind = int((r[LIGHTTYPE0 + i] >> 8) & 3);
        L.dir = normalised({argFloat(r[LDX0 + 3 * i]), argFloat(r[LDX0 + 3 * i + 1]),
                            argFloat(r[LDX0 + 3 * i + 2])});
        L.towards = normalised(L.pos);
        L.ka = argFloat(r[LKA0 + 3 * i]);
        L.kb = argFloat(r[LKA0 + 3 * i + 1]);
        L.kc = argFloat(r[LKA0 + 3 * i + 2]);
        L.spotExp = argFloat(r[LKS0 + i]);
        L.spotCut = argFloat(r[LKO0 + i]);
        L.amb = colourOf(r[LAC0 + 3 * i], 0);
        L.diff = colourOf(r[LAC0 + 3 * i + 1], 0);
        L.specular = colourOf(r[LAC0 + 3 * i + 2], 0);
    }
    vs.separateSpecular = r[LIGHTMODE] & 1;
    vs.worldNormal = vs.mapMode >= 2;
    for (const LightSetup& L : vs.lights)
        vs.worldNormal = vs.worldNormal || L.on;
    // Worked out again only when a matrix changed: most draws keep the camera.
    static struct {
        bool valid = false;
        float view[12], proj[16], product[16];
    } kept;
    if (!kept.valid || std::memcmp(kept.view, st.view, sizeof kept.view) != 0 ||
        std::memcmp(kept.proj, st.proj, sizeof kept.proj) != 0) {
        std::memcpy(kept.view, st.view, sizeof kept.view);
        std::memcpy(kept.proj, st.proj, sizeof kept.proj);
        viewProjection(st, kept.product);
        kept.valid = true;
    }
    std::memcpy(vs.viewProj, kept.product, sizeof vs.viewProj);
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k)
            vs.worldCols[c][k] = st.world[c * 3 + k];
        vs.worldCols[c][3] = 0.0f;
    }
    vs.plain = !vs.skinning && !vs.lighting && vs.mapMode == 0;
    vs.envLight[0] = int(r[TEXSHADELS] & 3);
    vs.envLight[1] = int((r[TEXSHADELS] >> 8) & 3);
}

// Through mode: positions are screen pixels and coordinates texels.
void throughVertex(const VertexStage& vs, const RawVertex& rv, ClipVertex& c) {
    c = ClipVertex{};
    c.x = rv.pos.x;
    c.y = rv.pos.y;
    c.z = rv.pos.z;
    c.w = 1;
    c.u = vs.texW > 0 ? rv.u / vs.texW : rv.u;
    c.v = vs.texH > 0 ? rv.v / vs.texH : rv.v;
    c.r = rv.r;
    c.g = rv.g;
    c.b = rv.b;
    c.a = rv.a;
    c.fog = 1;
}

// Blends position and normal over the bone matrices by the vertex weights.
void skinVertex(const VertexStage& vs, const RawVertex& rv, Vec3& pos, Vec3& nrm) {
#if defined(__SSE2__)
    if (vs.lanes) {
        const __m128 p = _mm_setr_ps(pos.x, pos.y, pos.z, 0.0f);
        const __m128 n = _mm_setr_ps(nrm.x, nrm.y, nrm.z, 0.0f);
        __m128 sp = _mm_setzero_ps(), sn = _mm_setzero_ps();
        for (int b = 0; b < vs.layout.weights; ++b) {
            const float w = rv.weights[b];
            if (w == 0.0f)
                continue;
            const __m128 wl = _mm_set1_ps(w);
            sp = _mm_add_ps(sp, _mm_mul_ps(wl, transformLanes(vs.boneCols[b], p)));
            sn = _mm_add_ps(sn, _mm_mul_ps(wl, rotateLanes(vs.boneCols[b], n)));
        }
        alignas(16) float pl[4], nl[4];
        _mm_store_ps(pl, sp);
        _mm_store_ps(nl, sn);
        pos = {pl[0], pl[1], pl[2]};
        nrm = {nl[0], nl[1], nl[2]};
        return;
    }
#endif
    Vec3 sp{0, 0, 0}, sn{0, 0, 0};
    for (int b = 0; b < vs.layout.weights; ++b) {
        float w = rv.weights[b];
        if (w == 0.0f)
            continue;
        Vec3 p = mul43(vs.st->bones[b], pos), n = mul33(vs.st->bones[b], nrm);
        sp = {sp.x + w * p.x, sp.y + w * p.y, sp.z + w * p.z};
        sn = {sn.x + w * n.x, sn.y + w * n.y, sn.z + w * n.z};
    }
    pos = sp;
    nrm = sn;
}

// Three colour channels, a float each or a lane each of one register (lane 3 unused):
// lightColours() works them out with the same operations in the same order either way.
struct ChannelFloats {
    float r, g, b;
    static ChannelFloats of(const Rgbf& c) { return {c.r, c.g, c.b}; }
    static ChannelFloats all(float f) { return {f, f, f}; }
    friend ChannelFloats operator+(const ChannelFloats& x, const ChannelFloats& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b};
    }
    friend ChannelFloats operator*(const ChannelFloats& x, const ChannelFloats& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b};
    }
    friend ChannelFloats operator/(const ChannelFloats& x, const ChannelFloats& y) {
        return {x.r / y.r, x.g / y.g, x.b / y.b};
    }
    void storeAtMost255(float& outR, float& outG, float& outB) const {
        outR = std::min(r, 255.0f);
        outG = std::min(g, 255.0f);
        outB = std::min(b, 255.0f);
    }
};
#if defined(__SSE2__)
struct ChannelLanes {
    __m128 v;
    static ChannelLanes of(const Rgbf& c) { return {_mm_loadu_ps(&c.r)}; }
    static ChannelLanes all(float f) { return {_mm_set1_ps(f)}; }
    friend ChannelLanes operator+(const ChannelLanes& x, const ChannelLanes& y) {
        return {_mm_add_ps(x.v, y.v)};
    }
    friend ChannelLanes operator*(const ChannelLanes& x, const ChannelLanes& y) {
        return {_mm_mul_ps(x.v, y.v)};
    }
    friend ChannelLanes operator/(const ChannelLanes& x, const ChannelLanes& y) {
        return {_mm_div_ps(x.v, y.v)};
    }
    void storeAtMost255(float& outR, float& outG, float& outB) const {
        // std::min(x, 255): 255 only where 255 < x (a NaN stays).
        alignas(16) float l[4];
        _mm_store_ps(l, _mm_min_ps(_mm_set1_ps(255.0f), v));
        outR = l[0];
        outG = l[1];
        outB = l[2];
    }
};
#endif

// The lit r, g, b (and separate specular) of a vertex at world position `wp` with world normal
// `wn`, of materials mA, mD, mS.
template <class C>
void lightColours(const VertexStage& vs, const Rgbf& ambient, const Rgbf& diffuseMat,
                  const Rgbf& specularMat, const Vec3& wp, const Vec3& wn, ClipVertex& c) {
    const C mA = C::of(ambient), mD = C::of(diffuseMat), mS = C::of(specularMat);
    const C k255 = C::all(255.0f);
    C col = C::of(vs.emissive) + C::of(vs.ambientLight) * mA / k255;
    C highlight = C::all(0.0f);
    for (const LightSetup& L : vs.lights) {
        if (!L.on)
            continue;
        Vec3 toLight;
        float att = 1.0f;
        if (L.kind == 0) {
            toLight = L.towards;
        } else {
            Vec3 d{L.pos.x - wp.x, L.pos.y - wp.y, L.pos.z - wp.z};
            float dist = std::sqrt(dot(d, d));
            toLight = dist > 0 ? Vec3{d.x / dist, d.y / dist, d.z / dist} : d;
            float den = L.ka + L.kb * dist + L.kc * dist * dist;
            att = den > 0 ? std::min(1.0f, 1.0f / den) : 1.0f;
        }
        if (L.kind == 2) {
            float ca2 = -dot(toLight, L.dir);
            att *= ca2 >= L.spotCut ? std::pow(std::max(ca2, 0.0f), L.spotExp) : 0.0f;
        }
        if (att <= 0.0f)
            continue;
        float ndotl = std::max(0.0f, dot(wn, toLight));
        float diffuse = L.comp == 2 ? std::pow(ndotl, vs.specPower) : ndotl;
        col = col + C::all(att) * (C::of(L.amb) * mA + C::of(L.diff) * mD * C::all(diffuse)) / k255;
        if (L.comp == 1 && ndotl > 0.0f) {
            Vec3 h = normalised({toLight.x, toLight.y, toLight.z + 1.0f});
            float sp = std::pow(std::max(0.0f, dot(wn, h)), vs.specPower);
            highlight = highlight + C::all(att) * C::of(L.specular) * mS * C::all(sp) / k255;
        }
    }
    if (vs.separateSpecular)
        highlight.storeAtMost255(c.sr, c.sg, c.sb);
    else
        col = col + highlight;
    col.storeAtMost255(c.r, c.g, c.b);
}

// The lit colours of a vertex at world position `wp` with world normal `wn`.
void lightVertex(const VertexStage& vs, const RawVertex& rv, const Vec3& wp, const Vec3& wn,
                 ClipVertex& c) {
    Rgbf vcol{rv.r, rv.g, rv.b, rv.a};
    if (!vs.lighting) {
        c.r = vcol.r;
        c.g = vcol.g;
        c.b = vcol.b;
        c.a = vcol.a;
        return;
    }
    const Rgbf mA = (vs.cmat & 1) && rv.hasColour ? vcol : vs.matAmbient;
    const Rgbf mD = (vs.cmat & 2) && rv.hasColour ? vcol : vs.matDiffuse;
    const Rgbf mS = (vs.cmat & 4) && rv.hasColour ? vcol : vs.matSpecular;
#if defined(__SSE2__)
    if (vs.lanes)
        lightColours<ChannelLanes>(vs, mA, mD, mS, wp, wn, c);
    else
#endif
        lightColours<ChannelFloats>(vs, mA, mD, mS, wp, wn, c);
    const float ca = vs.ambientLight.a * mA.a / 255.0f;
    c.a = std::min(ca, 255.0f);
}

// Texture coordinates by the mapping mode: scaled, from the texture matrix, or the
// environment map of two lights.
void textureCoordinates(const VertexStage& vs, const RawVertex& rv, const Vec3& wn, ClipVertex& c) {
    if (vs.mapMode == 0) {
        c.u = rv.u * vs.uScale + vs.uOff;
        c.v = rv.v * vs.vScale + vs.vOff;
    } else if (vs.mapMode == 1) {
        Vec3 src = vs.projSrc == 0   ? rv.pos
                   : vs.projSrc == 1 ? Vec3{rv.u, rv.v, 0}
                   : vs.projSrc == 2 ? normalised(rv.normal)
                                     : rv.normal;
        Vec3 t = mul43(vs.st->tgen, src);
        float q = t.z != 0.0f ? t.z : 1.0f;
        c.u = t.x / q;
        c.v = t.y / q;
    } else {
        c.u = (1.0f + dot(normalised(vs.lights[vs.envLight[0]].pos), wn)) * 0.5f;
        c.v = (1.0f + dot(normalised(vs.lights[vs.envLight[1]].pos), wn)) * 0.5f;
    }
}

// Model space to clip space, with lighting, fog and texture coordinates.
// A vertex without a colour of its own takes the material's ambient colour.
inline void defaultColour(const VertexStage& vs, RawVertex& rv) {
    if (!rv.hasColour) {
        rv.r = vs.matAmbient.r;
        rv.g = vs.matAmbient.g;
        rv.b = vs.matAmbient.b;
        rv.a = vs.matAmbient.a;
    }
}

// The world position of model position `pos`, and its clip position in c.x, c.y, c.z, c.w.
inline Vec3 clipPosition(const VertexStage& vs, const Vec3& pos, ClipVertex& c) {
    const float* vp = vs.viewProj;
#if defined(__SSE2__)
    if (vs.lanes) {
        const __m128 w = transformLanes(vs.worldCols, _mm_setr_ps(pos.x, pos.y, pos.z, 0.0f));
        const __m128 clip = transformLanes(reinterpret_cast<const float(*)[4]>(vp), w);
        alignas(16) float wl[4], cl[4];
        _mm_store_ps(wl, w);
        _mm_store_ps(cl, clip);
        c.x = cl[0];
        c.y = cl[1];
        c.z = cl[2];
        c.w = cl[3];
        return {wl[0], wl[1], wl[2]};
    }
#endif
    const Vec3 wp = mul43(vs.st->world, pos);
    c.x = vp[0] * wp.x + vp[4] * wp.y + vp[8] * wp.z + vp[12];
    c.y = vp[1] * wp.x + vp[5] * wp.y + vp[9] * wp.z + vp[13];
    c.z = vp[2] * wp.x + vp[6] * wp.y + vp[10] * wp.z + vp[14];
    c.w = vp[3] * wp.x + vp[7] * wp.y + vp[11] * wp.z + vp[15];
    return wp;
}

// mul33 of the world matrix and `n`.
inline Vec3 worldDirection(const VertexStage& vs, const Vec3& n) {
#if defined(__SSE2__)
    if (vs.lanes) {
        alignas(16) float l[4];
        _mm_store_ps(l, rotateLanes(vs.worldCols, _mm_setr_ps(n.x, n.y, n.z, 0.0f)));
        return {l[0], l[1], l[2]};
    }
#endif
    return mul33(vs.st->world, n);
}

// transformVertex of a plain stage (no skinning, no lighting, scaled coordinates): neither the
// normal nor the lights are read.
inline void plainVertex(const VertexStage& vs, const RawVertex& rv, ClipVertex& c) {
    c = ClipVertex{};
    const Vec3 wp = clipPosition(vs, rv.pos, c);
    if (vs.fog)
        c.fog = (mul43(vs.st->view, wp).z + vs.fogEnd) * vs.fogSlope;
    c.r = rv.r;
    c.g = rv.g;
    c.b = rv.b;
    c.a = rv.a;
    c.u = rv.u * vs.uScale + vs.uOff;
    c.v = rv.v * vs.vScale + vs.vOff;
}

// rv has its colour (defaultColour). Taken by reference, and c written in its place: a copy of
// a whole vertex would read back the fields just written one by one.
void transformVertex(const VertexStage& vs, const RawVertex& rv, ClipVertex& c) {
    if (vs.through) {
        throughVertex(vs, rv, c);
        return;
    }
    if (vs.plain) {
        plainVertex(vs, rv, c);
        return;
    }
    c = ClipVertex{};
    Vec3 pos = rv.pos, nrm = rv.normal;
    if (vs.reverseNormal)
        nrm = {-nrm.x, -nrm.y, -nrm.z};
    if (vs.skinning)
        skinVertex(vs, rv, pos, nrm);
    const GeState& st = *vs.st;
    const Vec3 wp = clipPosition(vs, pos, c);
    // The world normal serves the lights and the environment map alone.
    Vec3 wn{};
    if (vs.worldNormal)
        wn = normalised(worldDirection(vs, nrm));
    if (vs.fog)
        c.fog = (mul43(st.view, wp).z + vs.fogEnd) * vs.fogSlope;
    lightVertex(vs, rv, wp, wn, c);
    textureCoordinates(vs, rv, wn, c);
}

void screenVertex(const VertexStage& vs, const ClipVertex& c, ScreenVertex& s) {
    if (vs.through)
        s = ScreenVertex{c.x, c.y, c.z, 1, c.u, c.v, c.r, c.g, c.b, c.a, 0, 0, 0, 1};
    else
        project(c, vs.view, s);
}

ScreenVertex screenVertex(const VertexStage& vs, const ClipVertex& c) {
    ScreenVertex s;
    screenVertex(vs, c, s);
    return s;
}

// The screen vertex of a through-mode vertex of one morph at `p`, as decodeVertex,
// defaultColour, throughVertex and screenVertex give it.
inline ScreenVertex throughScreenVertex(const VertexStage& vs, const uint8_t* p, float lastUv[2]) {
    const VertexLayout& l = vs.layout;
    ScreenVertex s{};
    s.invW = 1;
    s.fog = 1;
    float u = lastUv[0], v = lastUv[1];
    if (l.tc) {
        const uint8_t* q = p + l.tcOff;
        if (l.tc == 1) {
            u = q[0];
            v = q[1];
        } else if (l.tc == 2) {
            u = rd<uint16_t>(q);
            v = rd<uint16_t>(q + 2);
        } else {
            u = rd<float>(q);
            v = rd<float>(q + 4);
        }
        lastUv[0] = u;
        lastUv[1] = v;
    }
    s.u = vs.texW > 0 ? u / vs.texW : u;
    s.v = vs.texH > 0 ? v / vs.texH : v;
    if (l.col >= 4) {
        const uint8_t* q = p + l.colOff;
        if (l.col == 7) {
            s.r = q[0];
            s.g = q[1];
            s.b = q[2];
            s.a = q[3];
        } else {
            const uint32_t c = rd<uint16_t>(q);
            if (l.col == 4) {
                s.r = expand(c & 31, 5);
                s.g = expand((c >> 5) & 63, 6);
                s.b = expand((c >> 11) & 31, 5);
                s.a = 255;
            } else if (l.col == 5) {
                s.r = expand(c & 31, 5);
                s.g = expand((c >> 5) & 31, 5);
                s.b = expand((c >> 10) & 31, 5);
                s.a = (c & 0x8000) ? 255 : 0;
            } else {
                s.r = expand(c & 15, 4);
                s.g = expand((c >> 4) & 15, 4);
                s.b = expand((c >> 8) & 15, 4);
                s.a = expand((c >> 12) & 15, 4);
            }
        }
    } else {
        s.r = vs.matAmbient.r;
        s.g = vs.matAmbient.g;
        s.b = vs.matAmbient.b;
        s.a = vs.matAmbient.a;
    }
    const uint8_t* q = p + l.posOff;
    if (l.pos == 1) {
        s.x = float(int8_t(q[0]));
        s.y = float(int8_t(q[1]));
        s.z = float(q[2]);
    } else if (l.pos == 2) {
        s.x = float(rd<int16_t>(q));
        s.y = float(rd<int16_t>(q + 2));
        s.z = float(rd<uint16_t>(q + 4));
    } else if (l.pos == 3) {
        s.x = rd<float>(q);
        s.y = rd<float>(q + 4);
        s.z = rd<float>(q + 8);
    }
    return s;
}

// Cuts a triangle at the near plane; returns the corners of what is left (0, 3 or 4).
int clipNear(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, ClipVertex poly[4]) {
    if (inside(a) && inside(b) && inside(c)) {
        poly[0] = a;
        poly[1] = b;
        poly[2] = c;
        return 3;
    }
    const ClipVertex* in[3] = {&a, &b, &c};
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& p = *in[i];
        const ClipVertex& q = *in[(i + 1) % 3];
        float dp = nearDist(p), dq = nearDist(q);
        if (dp >= 0)
            poly[n++] = p;
        if ((dp >= 0) != (dq >= 0))
            poly[n++] = lerpClip(p, q, dp / (dp - dq));
    }
    return n < 3 ? 0 : n;
}

// A transformed vertex with what the triangles sharing it read of it: the clip bounds it lies
// beyond, whether it lies in front of the near plane, and its screen vertex once projected.
struct Corner {
    ClipVertex clip;
    ScreenVertex screen;
    uint32_t outcode;
    bool in, projected;
};

inline void setCorner(const VertexStage& vs, Corner& k) {
    k.outcode = vs.through ? 0 : outcodeXY(k.clip);
    k.in = vs.through || inside(k.clip);
    k.projected = false;
}

// Clipped, culled and projected primitives on their way to the rasteriser.
class PrimitiveAssembler {
  public:
    // `stats`: where the triangles left out here are counted (null when not counting).
    PrimitiveAssembler(const VertexStage& vs, const RasterSetup& setup, bool patch,
                       RasterQueue& raster, RasterStats* stats)
        : vs_(vs), setup_(setup), out_(raster), stats_(stats) {
        const uint32_t* r = vs.st->regs;
        // Patch triangles have a cull enable of their own.
        cullOn_ = !vs.through && (r[patch ? PATCHCULL : CULL] & 1) && !setup.clear;
        cullPositive_ = (r[FRONTFACE] & 1) != 0;  // counter-clockwise front: cull clockwise
    }

    void triangle(Corner& a, Corner& b, Corner& c) {
        const bool through = vs_.through;
        if (!through && (a.outcode & b.outcode & c.outcode) != 0)
            return;
        const ScreenVertex* sv[4];
        ScreenVertex cut[4];
        int n = 3;
        if (through || (a.in && b.in && c.in)) {
            sv[0] = &screenOf(a);
            sv[1] = &screenOf(b);
            sv[2] = &screenOf(c);
        } else {
            ClipVertex poly[4];
            n = clipNear(a.clip, b.clip, c.clip, poly);
            if (n == 0)
                return;
            for (int i = 0; i < n; ++i) {
                cut[i] = screenVertex(vs_, poly[i]);
                sv[i] = &cut[i];
            }
        }
        if (cullOn_) {
            float area = (sv[1]->x - sv[0]->x) * (sv[2]->y - sv[0]->y) -
                         (sv[2]->x - sv[0]->x) * (sv[1]->y - sv[0]->y);
            if (cullPositive_ ? area > 0 : area < 0)
                return;
        }
        // Flat shading takes the provoking (last original) vertex's colour.
        for (int i = 1; i + 1 < n; ++i) {
            if (!setup_.flat) {
                queueTriangle(*sv[0], *sv[i], *sv[i + 1]);
                continue;
            }
            ScreenVertex last = *sv[i + 1];
            last.r = c.clip.r;
            last.g = c.clip.g;
            last.b = c.clip.b;
            last.a = c.clip.a;
            last.sr = c.clip.sr;
            last.sg = c.clip.sg;
            last.sb = c.clip.sb;
            queueTriangle(*sv[0], *sv[i], last);
        }
    }

    void point(const ClipVertex& c) {
        if (vs_.through || (inside(c) && !beyondOneBound({&c}))) {
            queued_ = true;
            out_.point(screenVertex(vs_, c));
        }
    }

    // Queues the triangle left out last when the draw queued nothing else: the queue notes each
    // draw that queues a primitive (a clear drawn over no longer repeats).
    void finish() {
        if (queued_ || !leftOut_)
            return;
        if (keptCounted_)
            --stats_->primitives[int(RasterPath::TriangleGeneral)];
        queued_ = true;
        out_.triangle(kept_[0], kept_[1], kept_[2]);
    }

    // Both ends must lie in front of the near plane; lines and sprites are not cut.
    bool keepPair(const ClipVertex& a, const ClipVertex& b) const {
        return vs_.through || (inside(a) && inside(b) && !beyondOneBound({&a, &b}));
    }
    void line(const ClipVertex& a, const ClipVertex& b) {
        if (keepPair(a, b)) {
            queued_ = true;
            out_.line(screenVertex(vs_, a), screenVertex(vs_, b));
        }
    }
    void sprite(const ClipVertex& a, const ClipVertex& b) {
        if (keepPair(a, b)) {
            queued_ = true;
            out_.sprite(screenVertex(vs_, a), screenVertex(vs_, b));
        }
    }

  private:
    // The corner's screen vertex, projected on its first use.
    const ScreenVertex& screenOf(Corner& k) const {
        if (!k.projected) {
            screenVertex(vs_, k.clip, k.screen);
            k.projected = true;
        }
        return k.screen;
    }

    // Two corners at one screen position: the rasteriser finds no area and draws nothing, as
    // the general path's triangle it counts (the joins of triangle strips). Such a triangle is
    // left out here unless its corners share one depth, which the queue reads to choose how it
    // draws (one-colour layers and pictures over held rows).
    void queueTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
        auto samePlace = [](const ScreenVertex& p, const ScreenVertex& q) {
            return p.x == q.x && p.y == q.y;
        };
        if ((samePlace(a, b) || samePlace(a, c) || samePlace(b, c)) &&
            !(a.z == b.z && a.z == c.z)) {
            // Counted as the queue would: when its rows meet the clip's.
            const bool counted = stats_ && meetsClipRows(a, b, c);
            if (counted)
                ++stats_->primitives[int(RasterPath::TriangleGeneral)];
            if (!queued_) {
                kept_[0] = a;
                kept_[1] = b;
                kept_[2] = c;
                leftOut_ = true;
                keptCounted_ = counted;
            }
            return;
        }
        queued_ = true;
        out_.triangle(a, b, c);
    }

    // Whether rows the queue takes for a triangle (RasterQueue::push) meet the clip's.
    bool meetsClipRows(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
        auto row = [](float y, bool up) {
            if (!(std::fabs(y) < 1e6f))
                return up ? 1 << 20 : -(1 << 20);
            return up ? ceilToInt(y) + 1 : floorToInt(y) - 1;
        };
        const float lo = std::min(std::min(a.y, b.y), c.y), hi = std::max(std::max(a.y, b.y), c.y);
        return std::max(row(lo, false), setup_.clipY0) <= std::min(row(hi, true), setup_.clipY1);
    }

    const VertexStage& vs_;
    const RasterSetup& setup_;
    RasterQueue& out_;
    RasterStats* stats_;
    bool cullOn_ = false, cullPositive_ = false;
    bool queued_ = false, leftOut_ = false, keptCounted_ = false;
    ScreenVertex kept_[3];
};

// Walks the vertices of a draw by its primitive kind; `corner(i, slot)` gives the i-th vertex
// transformed, in the order the GE reads them, kept in `slot` (0..2) while the primitives that
// share it are assembled.
template <class CornerAt>
void assemblePrimitives(int prim, int count, CornerAt&& corner, PrimitiveAssembler& out) {
    switch (prim) {
        case Points:
            for (int i = 0; i < count; ++i)
                out.point(corner(i, 0).clip);
            break;
        case Lines:
        case LineStrip: {
            int stepPrim = prim == Lines ? 2 : 1;
            for (int i = 0; i + 1 < count; i += stepPrim) {
                const ClipVertex& a = corner(i, i % 3).clip;
                out.line(a, corner(i + 1, (i + 1) % 3).clip);
            }
            break;
        }
        case Triangles:
            for (int i = 0; i + 2 < count; i += 3) {
                Corner& a = corner(i, 0);
                Corner& b = corner(i + 1, 1);
                out.triangle(a, b, corner(i + 2, 2));
            }
            break;
        case TriangleStrip: {
            if (count < 3)
                break;
            Corner* a = &corner(0, 0);
            Corner* b = &corner(1, 1);
            for (int i = 2; i < count; ++i) {
                Corner* c = &corner(i, i % 3);
                if (i & 1)
                    out.triangle(*b, *a, *c);
                else
                    out.triangle(*a, *b, *c);
                a = b;
                b = c;
            }
            break;
        }
        case TriangleFan: {
            if (count < 3)
                break;
            Corner* a = &corner(0, 0);
            Corner* b = &corner(1, 2);
            for (int i = 2; i < count; ++i) {
                Corner* c = &corner(i, 1 + (i & 1));
                out.triangle(*a, *b, *c);
                b = c;
            }
            break;
        }
        case Sprites:
            for (int i = 0; i + 1 < count; i += 2) {
                const ClipVertex& a = corner(i, 0).clip;
                out.sprite(a, corner(i + 1, 1).clip);
            }
            break;
        default:
            host::log(host::LogLevel::Warning, "GE: unknown primitive kind %d", prim);
            break;
    }
}

}  // namespace

void GeEngine::drawVertices(int prim, int count, const DrawSource& src) {
    verticesProcessed_ += uint32_t(count);
    if (!raster_->empty() && textureMayBeQueuedPixels())
        flushRaster();
    SetupCache& setups = *setupCache_;
    int found = keptSetup(src.layout.through);
    const bool kept = found >= 0;
    if (!kept) {
        found = setups.next;
        setups.next = (setups.next + 1) % SetupCache::kEntries;
        if (setups.next == setups.current)
            setups.next = (setups.next + 1) % SetupCache::kEntries;
    }
    // The queue holds the setup of the last draw: the same entry is the same setup.
    const bool same = kept && found == setups.current;
    setups.current = found;
    SetupCache::Entry& cached = setups.entries[found];
    const RasterSetup& setup = cached.setup;
    if (!kept) {
        cached.valid = false;
        if (!makeRasterSetup(state_, src.layout.through, textures_, cached.setup)) {
            host::log(host::LogLevel::Warning, "GE: draw target outside VRAM, draw skipped");
            return;
        }
        cached.valid = true;
        cached.through = src.layout.through;
        cached.fastPaths = rasterFastPaths();
        cached.textures = textures_.generation();
        std::memcpy(cached.regs, state_.regs, sizeof cached.regs);
        // A draw whose registers match these reads the CLUT only when this one does.
        if (readsClut(state_.regs))
            std::memcpy(cached.clut, state_.clut, sizeof cached.clut);
    }
    raster_->beginDraw(setup, same);
    noteWrite(setup.writeLo, setup.writeHi);
    VertexStage vs;
    decodeVertexStage(state_, src.layout, setup, vs);
    vs.plain = vs.plain && cached.fastPaths;
    vs.lanes = cached.fastPaths;
    if (vs.lanes && vs.skinning)
        for (int b = 0; b < src.layout.weights; ++b)
            for (int c = 0; c < 4; ++c) {
                for (int k = 0; k < 3; ++k)
                    vs.boneCols[b][c][k] = state_.bones[b][c * 3 + k];
                vs.boneCols[b][c][3] = 0.0f;
            }
    PrimitiveAssembler out(vs, setup, src.patch, *raster_, countStats ? &stats : nullptr);
    // Indexed draws transform each vertex once: the transform of a vertex depends on its own
    // data only (texture coordinates carried over from the vertex read before are the same
    // for every vertex of a format without them).
    static host::HostVector<Corner> transformed;
    static host::HostVector<uint32_t> transformedIn;  // draw stamp of each entry
    static uint32_t drawStamp = 0;
    const bool cache = src.ip && !src.raw && src.maxIndex < kMaxCachedIndex;
    if (cache) {
        if (++drawStamp == 0) {
            std::fill(transformedIn.begin(), transformedIn.end(), 0);
            drawStamp = 1;
        }
        if (transformedIn.size() <= src.maxIndex) {
            transformed.resize(size_t(src.maxIndex) + 1);
            transformedIn.resize(size_t(src.maxIndex) + 1, 0);
        }
    }
    uint32_t lastIndex = 0;
    auto indexAt = [&](int i) -> uint32_t {
        if (src.rawIndex)
            return src.rawIndex[i];
        if (src.ip)
            return src.idxSize == 1   ? src.ip[i]
                   : src.idxSize == 2 ? rd<uint16_t>(src.ip + 2 * i)
                                      : rd<uint32_t>(src.ip + 4 * i);
        return uint32_t(i);
    };
    const VertexDecoder decode = cached.fastPaths ? vertexDecoder(src.layout) : decodeVertex;
    auto transform = [&](uint32_t index, ClipVertex& c) {
        RawVertex rv;
        if (src.raw)
            rv = src.raw[index];
        else
            decode(src.layout, src.vp + size_t(index) * size_t(src.stride), vs.morphW, rv, lastUv_);
        defaultColour(vs, rv);
        transformVertex(vs, rv, c);
    };
    Corner slots[3];
    auto corner = [&](int i, int slot) -> Corner& {
        const uint32_t index = indexAt(i);
        if (!cache) {
            Corner& k = slots[slot];
            transform(index, k.clip);
            setCorner(vs, k);
            return k;
        }
        lastIndex = index;
        Corner& k = transformed[index];
        if (transformedIn[index] != drawStamp) {
            transform(index, k.clip);
            setCorner(vs, k);
            transformedIn[index] = drawStamp;
        }
        return k;
    };
    if (prim == Sprites && vs.through && !src.raw && src.layout.morphs == 1 && cached.fastPaths) {
        // Through-mode sprites go to the queue as the vertices decode: no clip, cull or
        // transform stage, the same screen vertices.
        auto screen = [&](int i) {
            const uint32_t index = indexAt(i);
            lastIndex = index;
            return throughScreenVertex(vs, src.vp + size_t(index) * size_t(src.stride), lastUv_);
        };
        const bool lazy = setup.textured && setup.prepared.lazy();
        for (int i = 0; i + 1 < count; i += 2) {
            const ScreenVertex a = screen(i), b = screen(i + 1);
            if (lazy)
                setup.prepared.ensureRows(textures_, a.v, b.v);
            raster_->sprite(a, b);
        }
        if (!deferring_ || raster_->size() >= kMaxQueuedPrimitives)
            flushRaster();
        return;
    }
    if (setup.textured)
        setup.prepared.ensureAll(textures_);
    assemblePrimitives(prim, count, corner, out);
    out.finish();
    if (cache && src.layout.tc) {
        // The coordinates read last are those of the last index, as without the cache.
        RawVertex rv;
        decodeVertex(src.layout, src.vp + size_t(lastIndex) * size_t(src.stride), vs.morphW, rv,
                     lastUv_);
    }
    if (!deferring_ || raster_->size() >= kMaxQueuedPrimitives)
        flushRaster();
}

bool GeEngine::setupMatches(int entry, bool through) const {
    const SetupCache::Entry& c = setupCache_->entries[entry];
    // The texture address first: menus change it between most draws.
    if (!c.valid || c.through != through || c.regs[TEXADDR0] != state_.regs[TEXADDR0] ||
        c.fastPaths != rasterFastPaths() || c.textures != textures_.generation())
        return false;
    for (const auto& [lo, hi] : SetupCache::kRegRanges)
        if (std::memcmp(c.regs + lo, state_.regs + lo, size_t(hi - lo) * 4) != 0)
            return false;
    return !readsClut(state_.regs) || std::memcmp(c.clut, state_.clut, sizeof c.clut) == 0;
}

int GeEngine::keptSetup(bool through) const {
    const SetupCache& cache = *setupCache_;
    if (setupMatches(cache.current, through))
        return cache.current;
    for (int i = 0; i < SetupCache::kEntries; ++i)
        if (i != cache.current && setupMatches(i, through))
            return i;
    return -1;
}

bool GeEngine::textureMayBeQueuedPixels() const {
    const uint32_t* r = state_.regs;
    if (!(r[TEXTURE] & 1) || (r[CLEARMODE] & 1))
        return false;
    // The levels the minifying filter may read (textureStateFromRegs's filter and level count).
    const int last = (r[TEXFILTER] & 4) ? std::min<int>((r[TEXMODE] >> 16) & 7, 7) : 0;
    for (int i = 0; i <= last; ++i) {
        // At most 4 bytes a texel, a whole buffer row per texel row.
        const host::TextureLevel l = textureLevelFromRegs(r, i);
        uint64_t bytes = uint64_t(std::max(l.bufferWidth, l.width)) * l.height * 4 + 16;
        if (raster_->mayWrite(guest::canonicalAddress(l.address), bytes))
            return true;
    }
    return false;
}

namespace {

// The four cubic B-spline basis functions that are non-zero on the span
// [knot[k + 3], knot[k + 4]] (they weight control points k..k+3) and their derivatives, at t.
// A Bezier segment is the span of the knots 0,0,0,0,1,1,1,1.
void cubicBasis(const float* knot, int k, float t, float n[4], float dn[4]) {
    const int m = k + 3;
    float left[4] = {}, right[4] = {};
    float b[4] = {1, 0, 0, 0}, b2[3] = {};
    for (int j = 1; j <= 3; ++j) {
        left[j] = t - knot[m + 1 - j];
        right[j] = knot[m + j] - t;
        float saved = 0;
        for (int q = 0; q < j; ++q) {
            float den = right[q + 1] + left[j - q];
            float temp = den != 0.0f ? b[q] / den : 0.0f;
            b[q] = saved + right[q + 1] * temp;
            saved = left[j - q] * temp;
        }
        b[j] = saved;
        if (j == 2)
            std::memcpy(b2, b, sizeof b2);  // quadratic functions k+1..k+3
    }
    for (int a = 0; a < 4; ++a) {
        int i = k + a;
        float d = 0;
        if (a >= 1 && knot[i + 3] != knot[i])
            d += b2[a - 1] / (knot[i + 3] - knot[i]);
        if (a <= 2 && knot[i + 4] != knot[i + 1])
            d -= b2[a] / (knot[i + 4] - knot[i + 1]);
        n[a] = b[a];
        dn[a] = 3.0f * d;
    }
}

// One line of the tessellation grid along u or v: the first of the four control points it
// blends, their weights and derivative weights, and the parametric position (the generated
// texture coordinate).
struct PatchAxis {
    int first;
    float w[4], dw[4];
    float param;
};

// Segments along an axis of `points` control points with `div` divisions per patch or span.
int axisSegments(bool spline, int points, int div) {
    return (spline ? points - 3 : (points - 1) / 3) * div;
}

// Bezier: one patch per three control points, each 0..1 in its own parameter; the generated
// coordinate runs from patch index to patch index + 1.
void bezierAxis(int points, int div, host::HostVector<PatchAxis>& out) {
    static const float kKnots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    int patches = (points - 1) / 3, segs = patches * div;
    out.resize(size_t(segs) + 1);
    for (int c = 0; c <= segs; ++c) {
        int p = std::min(c / div, patches - 1);
        float s = float(c - p * div) / float(div);
        PatchAxis& a = out[size_t(c)];
        a.first = 3 * p;
        a.param = float(p) + s;
        cubicBasis(kKnots, 0, s, a.w, a.dw);
    }
}

// Cubic B-spline over `points` control points with uniform knots. An open start (edge bit 0)
// or end (bit 1) repeats the end knot so that the surface reaches the end control points; a
// closed one leaves the knots uniform, and the surface stops short of them.
void splineAxis(int points, int div, int edges, host::HostVector<PatchAxis>& out) {
    float knot[256 + 4];
    for (int i = 0; i < points + 4; ++i)
        knot[i] = float(i - 3);
    if (edges & 1)
        knot[0] = knot[1] = knot[2] = 0.0f;
    if (edges & 2)
        knot[points + 1] = knot[points + 2] = knot[points + 3] = float(points - 3);
    int spans = points - 3, segs = spans * div;
    out.resize(size_t(segs) + 1);
    for (int c = 0; c <= segs; ++c) {
        int k = std::min(c / div, spans - 1);
        float t = float(k) + float(c - k * div) / float(div);
        PatchAxis& a = out[size_t(c)];
        a.first = k;
        a.param = t;
        cubicBasis(knot, k, t, a.w, a.dw);
    }
}

inline void accumulate(RawVertex& o, const RawVertex& p, float w) {
    for (int i = 0; i < 8; ++i)
        o.weights[i] += w * p.weights[i];
    o.u += w * p.u;
    o.v += w * p.v;
    o.r += w * p.r;
    o.g += w * p.g;
    o.b += w * p.b;
    o.a += w * p.a;
    o.normal = {o.normal.x + w * p.normal.x, o.normal.y + w * p.normal.y,
                o.normal.z + w * p.normal.z};
    o.pos = {o.pos.x + w * p.pos.x, o.pos.y + w * p.pos.y, o.pos.z + w * p.pos.z};
}

inline float clampColour(float c) {
    return std::clamp(c, 0.0f, 255.0f);
}

// Grid points the tessellation of one patch command may make; finer divisions are reduced.
constexpr int64_t kMaxPatchPoints = int64_t(1) << 17;
// Grid points tessellated and drawn at a time.
constexpr int kPatchBandPoints = 8192;

}  // namespace

void GeEngine::drawPatch(uint8_t cmd, uint32_t arg) {
    const uint32_t* r = state_.regs;
    const bool spline = cmd == SPLINE;
    const int ucount = int(arg & 0xff), vcount = int((arg >> 8) & 0xff);
    if (ucount < 4 || vcount < 4) {
        host::log(host::LogLevel::Warning, "GE: patch of %dx%d control points not drawn", ucount,
                  vcount);
        return;
    }
    DrawSource src;
    const int points = ucount * vcount;
    if (!fetchVertices(points, src))
        return;
    src.patch = true;
    const VertexLayout& l = src.layout;

    float morphW[8];
    for (int i = 0; i < 8; ++i)
        morphW[i] = argFloat(r[MORPH0 + i]);
    patchControl_.resize(size_t(points));
    for (int i = 0; i < points; ++i) {
        uint32_t ix = uint32_t(i);
        if (src.ip)
            ix = src.idxSize == 1   ? src.ip[i]
                 : src.idxSize == 2 ? rd<uint16_t>(src.ip + 2 * i)
                                    : rd<uint32_t>(src.ip + 4 * i);
        decodeVertex(l, src.vp + size_t(ix) * size_t(src.stride), morphW, patchControl_[size_t(i)],
                     lastUv_);
    }

    int udiv = std::max<int>(1, int(r[PATCHDIV] & 0xff));
    int vdiv = std::max<int>(1, int((r[PATCHDIV] >> 8) & 0xff));
    auto gridPoints = [&] {
        return int64_t(axisSegments(spline, ucount, udiv) + 1) *
               (axisSegments(spline, vcount, vdiv) + 1);
    };
    if (gridPoints() > kMaxPatchPoints) {
        while (gridPoints() > kMaxPatchPoints && (udiv > 1 || vdiv > 1)) {
            if (udiv >= vdiv)
                udiv = (udiv + 1) / 2;
            else
                vdiv = (vdiv + 1) / 2;
        }
        host::log(host::LogLevel::Warning, "GE: patch divided too finely; divisions cut to %dx%d",
                  udiv, vdiv);
    }
    host::HostVector<PatchAxis> uAxis, vAxis;
    if (spline) {
        splineAxis(ucount, udiv, int((arg >> 16) & 3), uAxis);
        splineAxis(vcount, vdiv, int((arg >> 18) & 3), vAxis);
    } else {
        bezierAxis(ucount, udiv, uAxis);
        bezierAxis(vcount, vdiv, vAxis);
    }

    int kind = int(r[PATCHPRIM] & 3);
    if (kind == 3) {
        host::log(host::LogLevel::Warning, "GE: patch primitive 3 not drawn");
        return;
    }
    const int prim = kind == 0 ? Triangles : kind == 1 ? Lines : Points;
    const bool hasTc = l.tc != 0, hasNormal = l.nrm != 0, hasColour = l.col >= 4;
    // Generated coordinates are 0..1 a patch; through-mode coordinates count texels.
    float genU = 1.0f, genV = 1.0f;
    if (l.through && !hasTc) {
        host::TextureState t;
        textureStateFromRegs(state_, t);
        genU = float(t.levels[0].width);
        genV = float(t.levels[0].height);
    }
    // The patch face bit turns the surface round: triangles wind the other way (for culling)
    // and generated normals point out of the other side.
    const bool reverse = r[PATCHFACE] & 1;

    auto evaluate = [&](const PatchAxis& au, const PatchAxis& av, RawVertex& o) {
        o = RawVertex{};
        Vec3 du{0, 0, 0}, dv{0, 0, 0};
        for (int j = 0; j < 4; ++j) {
            const RawVertex* row = &patchControl_[size_t(av.first + j) * size_t(ucount)];
            for (int i = 0; i < 4; ++i) {
                const RawVertex& p = row[au.first + i];
                accumulate(o, p, au.w[i] * av.w[j]);
                float wu = au.dw[i] * av.w[j], wv = au.w[i] * av.dw[j];
                du = {du.x + wu * p.pos.x, du.y + wu * p.pos.y, du.z + wu * p.pos.z};
                dv = {dv.x + wv * p.pos.x, dv.y + wv * p.pos.y, dv.z + wv * p.pos.z};
            }
        }
        o.hasColour = hasColour;
        o.r = clampColour(o.r);
        o.g = clampColour(o.g);
        o.b = clampColour(o.b);
        o.a = clampColour(o.a);
        if (!hasTc) {
            o.u = au.param * genU;
            o.v = av.param * genV;
        }
        if (!hasNormal) {
            // The surface normal from the two tangents.
            Vec3 n{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
            o.normal = normalised(n);
            if (reverse)
                o.normal = {-o.normal.x, -o.normal.y, -o.normal.z};
        }
    };

    const int cols = int(uAxis.size()), rows = int(vAxis.size());
    const int bandRows = std::max(2, kPatchBandPoints / cols);
    for (int row0 = 0; row0 + 1 < rows;) {
        int row1 = std::min(rows - 1, row0 + bandRows - 1);
        int n = row1 - row0 + 1;
        patchBand_.resize(size_t(n) * size_t(cols));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < cols; ++i)
                evaluate(uAxis[size_t(i)], vAxis[size_t(row0 + j)],
                         patchBand_[size_t(j) * size_t(cols) + size_t(i)]);
        verticesProcessed_ += uint64_t(n) * uint64_t(cols);
        patchIndices_.clear();
        auto at = [cols](int j, int i) { return uint32_t(j * cols + i); };
        // Rows shared with the band before were drawn there (lines and points).
        const int firstRow = row0 > 0 ? 1 : 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < cols; ++i) {
                bool down = j + 1 < n, right = i + 1 < cols;
                if (prim == Triangles) {
                    if (down && right) {
                        uint32_t a = at(j, i), b = at(j, i + 1), c = at(j + 1, i),
                                 d = at(j + 1, i + 1);
                        if (reverse)
                            patchIndices_.insert(patchIndices_.end(), {a, c, b, b, c, d});
                        else
                            patchIndices_.insert(patchIndices_.end(), {a, b, c, b, d, c});
                    }
                } else if (prim == Lines) {
                    if (right && j >= firstRow)
                        patchIndices_.insert(patchIndices_.end(), {at(j, i), at(j, i + 1)});
                    if (down)
                        patchIndices_.insert(patchIndices_.end(), {at(j, i), at(j + 1, i)});
                } else if (j >= firstRow) {
                    patchIndices_.push_back(at(j, i));
                }
            }
        }
        DrawSource band = src;
        band.raw = patchBand_.data();
        band.rawIndex = patchIndices_.data();
        if (!patchIndices_.empty())
            drawVertices(prim, int(patchIndices_.size()), band);
        row0 = row1;
    }
}

void GeEngine::boundingBox(uint32_t arg) {
    // The count is the argument's low eight bits; a box of no vertices counts as outside.
    const int count = int(arg & 0xff);
    bboxVisible = false;
    if (count == 0)
        return;
    bboxVisible = true;
    DrawSource src;
    if (!fetchVertices(count, src))
        return;
    const GeState& st = state_;
    const uint32_t* r = st.regs;
    const VertexLayout& l = src.layout;
    float morphW[8];
    for (int i = 0; i < 8; ++i)
        morphW[i] = argFloat(r[MORPH0 + i]);
    float viewProj[16];
    viewProjection(st, viewProj);
    const float sx = argFloat(r[VPXSCALE]), sy = argFloat(r[VPYSCALE]);
    const float cx = argFloat(r[VPXCENTER]) - float(r[OFFSETX] & 0xffff) / 16.0f;
    const float cy = argFloat(r[VPYCENTER]) - float(r[OFFSETY] & 0xffff) / 16.0f;
    // The scissor rectangle, right and bottom edges exclusive.
    const float x0 = float(r[SCISSOR1] & 0x3ff), y0 = float((r[SCISSOR1] >> 10) & 0x3ff);
    const float x1 = float((r[SCISSOR2] & 0x3ff) + 1),
                y1 = float(((r[SCISSOR2] >> 10) & 0x3ff) + 1);

    // The box is hidden when all its corners lie outside one and the same bounding plane:
    // behind the eye, before the near or beyond the far plane, or beyond an edge of the
    // scissor rectangle. Each plane is a half-space of clip space, so the test holds for
    // corners behind the eye too.
    uint32_t outsideAll = ~0u;
    verticesProcessed_ += uint32_t(count);
    for (int i = 0; i < count && outsideAll; ++i) {
        uint32_t ix = uint32_t(i);
        if (src.ip)
            ix = src.idxSize == 1   ? src.ip[i]
                 : src.idxSize == 2 ? rd<uint16_t>(src.ip + 2 * i)
                                    : rd<uint32_t>(src.ip + 4 * i);
        RawVertex rv;
        decodeVertex(l, src.vp + size_t(ix) * size_t(src.stride), morphW, rv, lastUv_);
        float x, y, z, w;
        if (l.through) {
            x = rv.pos.x;
            y = rv.pos.y;
            z = 0;
            w = 1;
        } else {
            Vec3 pos = rv.pos;
            if (l.wt) {
                Vec3 sp{0, 0, 0};
                for (int b = 0; b < l.weights; ++b) {
                    Vec3 p = mul43(st.bones[b], pos);
                    float wb = rv.weights[b];
                    sp = {sp.x + wb * p.x, sp.y + wb * p.y, sp.z + wb * p.z};
                }
                pos = sp;
            }
            Vec3 wp = mul43(st.world, pos);
            x = viewProj[0] * wp.x + viewProj[4] * wp.y + viewProj[8] * wp.z + viewProj[12];
            y = viewProj[1] * wp.x + viewProj[5] * wp.y + viewProj[9] * wp.z + viewProj[13];
            z = viewProj[2] * wp.x + viewProj[6] * wp.y + viewProj[10] * wp.z + viewProj[14];
            w = viewProj[3] * wp.x + viewProj[7] * wp.y + viewProj[11] * wp.z + viewProj[15];
            // Screen x = x / w * sx + cx, likewise y; multiplied through by w.
            x = x * sx + cx * w;
            y = y * sy + cy * w;
        }
        uint32_t code = 0;
        if (!l.through) {
            code |= w <= 1e-6f ? 1u : 0u;
            code |= z < -w ? 2u : 0u;
            code |= z > w ? 4u : 0u;
        }
        code |= x < x0 * w ? 8u : 0u;
        code |= x > x1 * w ? 16u : 0u;
        code |= y < y0 * w ? 32u : 0u;
        code |= y > y1 * w ? 64u : 0u;
        outsideAll &= code;
    }
    bboxVisible = outsideAll == 0;
}

void GeEngine::execute(uint32_t w, ListContext& ctx) {
    uint8_t cmd = uint8_t(w >> 24);
    uint32_t arg = w & 0xffffff;
    state_.regs[cmd] = w;
    switch (cmd) {
        case VADDR:
            vertexAddr = relative(ctx, arg);
            break;
        case IADDR:
            indexAddr = relative(ctx, arg);
            break;
        case PRIM:
            drawPrimitive(arg);
            break;
        case BEZIER:
        case SPLINE:
            drawPatch(cmd, arg);
            break;
        case BBOX:
            boundingBox(arg);
            break;
        case WORLDNUM:
            state_.worldIndex = std::min<uint32_t>(arg, 12);
            break;
        case VIEWNUM:
            state_.viewIndex = std::min<uint32_t>(arg, 12);
            break;
        case PROJNUM:
            state_.projIndex = std::min<uint32_t>(arg, 16);
            break;
        case TGENNUM:
            state_.tgenIndex = std::min<uint32_t>(arg, 12);
            break;
        case BONENUM:
            state_.boneIndex = std::min<uint32_t>(arg, 96);
            break;
        case WORLDDATA:
        case VIEWDATA:
        case PROJDATA:
        case TGENDATA:
        case BONEDATA:
            loadMatrixWord(cmd, arg);
            break;
        case LOADCLUT:
            loadClut();
            break;
        case TRANSFERSTART:
            flushRaster();
            blockTransfer(arg);
            flushTexturesWritten();
            break;
        // Texels may have changed: after a flush or sync command, and when drawing moves to
        // another buffer (the one drawn before may be sampled next).
        case TEXFLUSH:
        case TEXSYNC:
        case FRAMEBUFPTR:
            flushTexturesWritten();
            break;
        default:
            break;
    }
}

GeEngine::Stop GeEngine::run(ListContext& ctx) {
    // Primitives queue up while the list runs and are all drawn before it returns, so the
    // CPU sees every pixel of the list.
    deferring_ = true;
    Stop stop = runList(ctx);
    deferring_ = false;
    flushRaster();
    return stop;
}

void GeEngine::flushRaster() {
    if (!raster_->empty())
        pixelsDrawn += raster_->flush(countStats ? &stats : nullptr);
}

void GeEngine::flushTextures() {
    textures_.flush();
    clearWrites();
}

void GeEngine::flushTexturesWritten() {
    // While a list runs only the GE writes memory: entries outside what it wrote stay valid.
    textures_.flushWritten(geWrites_.data(), geWrites_.size());
    clearWrites();
}

void GeEngine::clearWrites() {
    geWrites_.clear();
    notedLo_ = notedHi_ = 0;
}

void GeEngine::noteWrite(uint32_t lo, uint32_t hi) {
    // Most draws write where the draw before them wrote.
    if (lo >= hi || (lo == notedLo_ && hi == notedHi_))
        return;
    notedLo_ = lo;
    notedHi_ = hi;
    // Textures may read VRAM through its two views above it (the depth buffer's linear view):
    // a write there is a write to those texels too.
    if (lo >= guest::kVramBase && hi <= guest::kVramBase + guest::kVramSize) {
        noteRange(lo + (guest::kVramMirror1 - guest::kVramBase),
                  hi + (guest::kVramMirror1 - guest::kVramBase));
        noteRange(lo + (guest::kVramMirror2 - guest::kVramBase),
                  hi + (guest::kVramMirror2 - guest::kVramBase));
    }
    noteRange(lo, hi);
}

void GeEngine::noteRange(uint32_t lo, uint32_t hi) {
    for (auto& r : geWrites_) {
        if (lo <= r[1] && hi >= r[0]) {
            r[0] = std::min(r[0], lo);
            r[1] = std::max(r[1], hi);
            return;
        }
    }
    if (geWrites_.size() < kMaxWriteRanges) {
        geWrites_.push_back({lo, hi});
        return;
    }
    geWrites_.back()[0] = std::min(geWrites_.back()[0], lo);
    geWrites_.back()[1] = std::max(geWrites_.back()[1], hi);
}

namespace {
// The commands whose whole effect is their register: execute() only stores them.
constexpr std::array<bool, 256> kRegisterOnly = [] {
    std::array<bool, 256> only{};
    only.fill(true);
    for (Cmd c :
         {VADDR,    IADDR,    PRIM,          BEZIER,    SPLINE,      BBOX,     WORLDNUM, VIEWNUM,
          PROJNUM,  TGENNUM,  BONENUM,       WORLDDATA, VIEWDATA,    PROJDATA, TGENDATA, BONEDATA,
          LOADCLUT, TEXFLUSH, TRANSFERSTART, TEXSYNC,   FRAMEBUFPTR, JUMP,     BJUMP,    CALL,
          RET,      BASE,     OFFSETADDR,    ORIGIN,    SIGNAL,      FINISH,   END})
        only[c] = false;
    return only;
}();
// How runPlainWords() takes a command: not at all, by its register alone (BASE too), as a
// matrix word, or as a vertex or index address.
enum class PlainWord : uint8_t { No, Register, Matrix, VertexAddress, IndexAddress };
constexpr std::array<PlainWord, 256> kPlainWord = [] {
    std::array<PlainWord, 256> kind{};
    for (int c = 0; c < 256; ++c)
        kind[size_t(c)] = kRegisterOnly[size_t(c)] ? PlainWord::Register : PlainWord::No;
    kind[BASE] = PlainWord::Register;
    for (Cmd c : {WORLDDATA, VIEWDATA, PROJDATA, TGENDATA, BONEDATA})
        kind[c] = PlainWord::Matrix;
    kind[VADDR] = PlainWord::VertexAddress;
    kind[IADDR] = PlainWord::IndexAddress;
    return kind;
}();
}  // namespace

// Runs the register, matrix and address words from ctx.pc on, most of a list, as the loop of
// runList() would, with its checks of each word answered once for them all: aligned words of
// main memory, before the stall address, within the work limit. Stops at the first other word.
[[gnu::always_inline]] inline void GeEngine::runPlainWords(ListContext& ctx, uint64_t& work) {
    const uint32_t pc = ctx.pc;
    if ((pc & 3) != 0 || pc - guest::kMainBase >= guest::kMainEnd - guest::kMainBase ||
        work >= workLimit)
        return;
    uint64_t words = std::min<uint64_t>((guest::kMainEnd - pc) / 4, workLimit - work);
    if (ctx.stall != 0 && ctx.stall >= pc)
        words = std::min<uint64_t>(words, (ctx.stall - pc) / 4);
    const auto* p = static_cast<const uint8_t*>(guest::toHost(pc));
    uint64_t i = 0;
    for (; i < words; ++i) {
        uint32_t w;
        std::memcpy(&w, p + 4 * i, 4);
        const uint8_t cmd = uint8_t(w >> 24);
        const PlainWord kind = kPlainWord[cmd];
        if (kind == PlainWord::Register) {
            state_.regs[cmd] = w;
            continue;
        }
        if (kind == PlainWord::No)
            break;
        state_.regs[cmd] = w;
        if (kind == PlainWord::Matrix)
            loadMatrixWord(cmd, w & 0xffffff);
        else if (kind == PlainWord::VertexAddress)
            vertexAddr = relative(ctx, w & 0xffffff);
        else if (kind == PlainWord::IndexAddress)
            indexAddr = relative(ctx, w & 0xffffff);
    }
    ctx.pc = pc + uint32_t(4 * i);
    work += i;
}

GeEngine::Stop GeEngine::runList(ListContext& ctx) {
    faulted_ = false;
    flushTextures();  // the CPU may have written texels since the last list ran
    uint64_t work = 0;
    for (;;) {
        runPlainWords(ctx, work);
        if (++work > workLimit) {
            host::log(host::LogLevel::Error, "GE: list at 0x%08x runs without end; list stopped",
                      ctx.pc);
            return Stop::Error;
        }
        if (ctx.stall != 0 && ctx.pc == ctx.stall)
            return Stop::Stall;
        if ((ctx.pc & 3) != 0 || !guest::isValid(ctx.pc, 4)) {
            host::log(host::LogLevel::Error, "GE: list reads bad address 0x%08x; list stopped",
                      ctx.pc);
            return Stop::Error;
        }
        uint32_t w;
        std::memcpy(&w, guest::toHost(ctx.pc), 4);
        uint32_t here = ctx.pc;
        ctx.pc += 4;
        uint8_t cmd = uint8_t(w >> 24);
        if (kRegisterOnly[cmd]) {
            state_.regs[cmd] = w;
            continue;
        }
        uint32_t arg = w & 0xffffff;
        switch (cmd) {
            // Matrix words, a quarter of a menu list's commands, as execute() takes them.
            case WORLDDATA:
            case VIEWDATA:
            case PROJDATA:
            case TGENDATA:
            case BONEDATA:
                state_.regs[cmd] = w;
                loadMatrixWord(cmd, arg);
                break;
            case JUMP:
                ctx.pc = relative(ctx, arg & 0xfffffc);
                break;
            case BJUMP:
                if (!bboxVisible)
                    ctx.pc = relative(ctx, arg & 0xfffffc);
                break;
            case CALL:
                if (ctx.depth >= ctx.maxDepth) {
                    host::log(host::LogLevel::Error,
                              "GE: call stack overflow at 0x%08x; list stopped", here);
                    return Stop::Error;
                }
                ctx.stack[ctx.depth][0] = ctx.pc;
                ctx.stack[ctx.depth][1] = ctx.offset;
                ctx.stack[ctx.depth][2] = state_.regs[BASE];
                ++ctx.depth;
                ctx.pc = relative(ctx, arg & 0xfffffc);
                break;
            case RET:
                if (ctx.depth == 0) {
                    host::log(host::LogLevel::Warning, "GE: return without call at 0x%08x ignored",
                              here);
                    break;
                }
                --ctx.depth;
                ctx.pc = ctx.stack[ctx.depth][0];
                ctx.offset = ctx.stack[ctx.depth][1];
                break;
            case BASE:
                state_.regs[BASE] = w;
                break;
            case OFFSETADDR:
                ctx.offset = arg << 8;
                state_.regs[cmd] = w;
                break;
            case ORIGIN:
                ctx.offset = here;
                state_.regs[cmd] = w;
                break;
            case SIGNAL:
                ctx.signal = int(arg & 0xffff);
                ctx.signalBehaviour = int((arg >> 16) & 0xff);
                state_.regs[cmd] = w;
                ctx.pendingSignal = true;
                break;
            case FINISH:
                ctx.finished = true;
                ctx.signal = int(arg & 0xffff);
                state_.regs[cmd] = w;
                break;
            case END: {
                state_.regs[cmd] = w;
                if (ctx.pendingSignal) {
                    ctx.pendingSignal = false;
                    int b = ctx.signalBehaviour;
                    if (b == SignalJump || b == SignalCall || b == SignalReturn) {
                        uint32_t target = ((uint32_t(ctx.signal) & 0xffff) << 16) | (arg & 0xffff);
                        if (b == SignalCall) {
                            if (ctx.depth >= ctx.maxDepth)
                                return Stop::Error;
                            ctx.stack[ctx.depth][0] = ctx.pc;
                            ctx.stack[ctx.depth][1] = ctx.offset;
                            ctx.stack[ctx.depth][2] = state_.regs[BASE];
                            ++ctx.depth;
                            ctx.pc = target & ~3u;
                        } else if (b == SignalReturn) {
                            if (ctx.depth > 0) {
                                --ctx.depth;
                                ctx.pc = ctx.stack[ctx.depth][0];
                                ctx.offset = ctx.stack[ctx.depth][1];
                            }
                        } else {
                            ctx.pc = target & ~3u;
                        }
                        break;
                    }
                    return b == SignalPause ? Stop::Pause : Stop::Signal;
                }
                return ctx.finished ? Stop::Finish : Stop::End;
            }
            default: {
                uint64_t before = pixelsDrawn, verticesBefore = verticesProcessed_;
                execute(w, ctx);
                work += (verticesProcessed_ - verticesBefore) + (pixelsDrawn - before) / 64;
                if (faulted_) {
                    host::log(host::LogLevel::Error,
                              "GE: command 0x%08x at 0x%08x faulted; list stopped", w, here);
                    return Stop::Error;
                }
                break;
            }
        }
    }
}

}  // namespace ge
