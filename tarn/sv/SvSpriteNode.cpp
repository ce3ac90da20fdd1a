#include "tarn/sv/SvSpriteNode.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

namespace {

constexpr SvAffine2D kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t packColour(const float* c) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (uint32_t(int32_t(c[i] * 255.0f)) & 0xFF) << (8 * i);
    return v;
}

uint32_t modulate(uint32_t a, uint32_t b) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t x = (a >> (8 * i)) & 0xFF, y = (b >> (8 * i)) & 0xFF;
        v |= ((x * y + 255) >> 8) << (8 * i);
    }
    return v;
}

void copyAxes(SvAffine2D& dst, const SvAffine2D& src) {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            dst.m[r][c] = src.m[r][c];
}

void translate(SvAffine2D& m, float tx, float ty) {
    m.m[2][0] += tx * m.m[0][0] + ty * m.m[1][0];
    m.m[2][1] += tx * m.m[0][1] + ty * m.m[1][1];
}

void rotate(SvAffine2D& m, float s, float c) {
    for (int k = 0; k < 2; ++k) {
        const float x = m.m[0][k], y = m.m[1][k];
        m.m[0][k] = c * x - s * y;
        m.m[1][k] = s * x + c * y;
    }
}

void scale(SvAffine2D& m, float sx, float sy) {
    m.m[0][0] *= sx;
    m.m[0][1] *= sx;
    m.m[1][0] *= sy;
    m.m[1][1] *= sy;
}

// A parent index that does not name an earlier node (or the node itself) reads as the node.
int parentOf(const uint32_t* nodeData, int i) {
    const auto p = int32_t(nodeData[size_t(i) * kSvSpriteNodeDataWords + 2]);
    return p >= 0 && p <= i ? p : i;
}

template <class State, bool Full, bool Rot>
void evaluate(State* states, const SvSpriteAnim* anims, const uint32_t* nodeData,
              const uint32_t* flags, int count, const float* baseColour) {
    if (count <= 0 || !states || !anims || !nodeData || !flags)
        return;
    const uint32_t base = packColour(baseColour);
    State seed{};
    seed.combined = kIdentity;
    if constexpr (Full && Rot) {
        seed.rotation = kIdentity;
        seed.scale = kIdentity;
    }
    seed.colour = base;
    seed.flag = 0;
    states[0] = seed;
    for (int i = 0; i < count; ++i) {
        State s = states[parentOf(nodeData, i)];
        const uint32_t f = flags[i];
        const SvSpriteAnim& a = anims[i];
        if constexpr (Full || !Rot) {
            if (Full || !Rot) {
                const bool lite = !Full;
                if (!lite && !(f & kSvSpriteKeepTranslation))
                    s.combined.m[2][0] = s.combined.m[2][1] = 0.0f;
                if constexpr (Full && Rot) {
                    if (!(f & kSvSpriteKeepRotation)) {
                        copyAxes(s.combined, s.scale);
                        copyAxes(s.rotation, kIdentity);
                    }
                    if (!(f & kSvSpriteKeepScale)) {
                        copyAxes(s.combined, s.rotation);
                        copyAxes(s.scale, kIdentity);
                    }
                } else if (!lite && !(f & kSvSpriteKeepScale)) {
                    copyAxes(s.combined, kIdentity);
                }
            }
        }
        if (!(f & kSvSpriteKeepFlag))
            s.flag = 0;
        if (!(f & kSvSpriteKeepColour))
            s.colour = base;
        if (f & kSvSpriteTranslate)
            translate(s.combined, a.tx, a.ty);
        if constexpr (Rot) {
            if (f & kSvSpriteRotate) {
                float sn, cs;
                SvSinCos(&sn, &cs, int32_t(a.rotation * 182.04445f));
                rotate(s.combined, sn, cs);
                if constexpr (Full)
                    rotate(s.rotation, sn, cs);
            }
        }
        if (f & kSvSpriteScale) {
            scale(s.combined, a.sx, a.sy);
            if constexpr (Full && Rot)
                scale(s.scale, a.sx, a.sy);
        }
        s.flag = (s.flag || a.flag) ? 1 : 0;
        s.colour = modulate(s.colour, a.colour);
        s.anim = &a;
        s.node = nodeData + size_t(i) * kSvSpriteNodeDataWords;
        states[i] = s;
    }
}

void toMtx(SvMatrix* out, const SvAffine2D& a) {
    SvMtxIdentity(out);
    out->m[0][0] = a.m[0][0];
    out->m[0][1] = a.m[0][1];
    out->m[1][0] = a.m[1][0];
    out->m[1][1] = a.m[1][1];
    out->m[3][0] = a.m[2][0];
    out->m[3][1] = a.m[2][1];
}

}  // namespace

void SvSpriteEvalNodeStates(SvSpriteNodeState* states, const SvSpriteAnim* anims,
                            const uint32_t* nodeData, const uint32_t* flags, int count,
                            const float* baseColour) {
    evaluate<SvSpriteNodeState, true, true>(states, anims, nodeData, flags, count, baseColour);
}
void SvSpriteEvalLiteNodeStates(SvSpriteLiteNodeState* states, const SvSpriteAnim* anims,
                                const uint32_t* nodeData, const uint32_t* flags, int count,
                                const float* baseColour) {
    evaluate<SvSpriteLiteNodeState, false, true>(states, anims, nodeData, flags, count, baseColour);
}
void SvSpriteEvalNodeStatesNoRot(SvSpriteNodeState* states, const SvSpriteAnim* anims,
                                 const uint32_t* nodeData, const uint32_t* flags, int count,
                                 const float* baseColour) {
    evaluate<SvSpriteNodeState, true, false>(states, anims, nodeData, flags, count, baseColour);
}
void SvSpriteEvalLiteNodeStatesNoRot(SvSpriteLiteNodeState* states, const SvSpriteAnim* anims,
                                     const uint32_t* nodeData, const uint32_t* flags, int count,
                                     const float* baseColour) {
    // The lite no-rotation form keeps only bits 31, 30, 7 and 5.
    if (count <= 0 || !states || !anims || !nodeData || !flags)
        return;
    const uint32_t base = packColour(baseColour);
    states[0] = SvSpriteLiteNodeState{};
    states[0].combined = kIdentity;
    states[0].colour = base;
    for (int i = 0; i < count; ++i) {
        SvSpriteLiteNodeState s = states[parentOf(nodeData, i)];
        const uint32_t f = flags[i];
        const SvSpriteAnim& a = anims[i];
        if (!(f & kSvSpriteKeepFlag))
            s.flag = 0;
        if (!(f & kSvSpriteKeepColour))
            s.colour = base;
        if (f & kSvSpriteTranslate)
            translate(s.combined, a.tx, a.ty);
        if (f & kSvSpriteScale)
            scale(s.combined, a.sx, a.sy);
        s.flag = (s.flag || a.flag) ? 1 : 0;
        s.colour = modulate(s.colour, a.colour);
        s.anim = &a;
        s.node = nodeData + size_t(i) * kSvSpriteNodeDataWords;
        states[i] = s;
    }
}

void SvSpriteNodeToMtx(SvMatrix* out, const SvSpriteNodeState* state) {
    toMtx(out, state->combined);
}
void SvSpriteLiteNodeToMtx(SvMatrix* out, const SvSpriteLiteNodeState* state) {
    toMtx(out, state->combined);
}

uint32_t SvSpriteNodeWorkSize(uint32_t capacity, bool lite) {
    const uint64_t flags = (uint64_t(capacity) * 4 + 15) & ~uint64_t(15);
    const uint64_t size = uint64_t(capacity) * (lite ? 144 : 240) + flags + 48;
    return size > 0xFFFFFFFFu ? 0 : uint32_t(size);
}

SvSpriteNodeWork* SvSpriteNodeWorkInit(void* block, uint32_t capacity, bool lite) {
    if (!block || SvSpriteNodeWorkSize(capacity, lite) == 0)
        return nullptr;
    auto* w = static_cast<SvSpriteNodeWork*>(block);
    auto* base = static_cast<uint8_t*>(block);
    const uintptr_t at = (reinterpret_cast<uintptr_t>(base + sizeof *w) + 15) & ~uintptr_t(15);
    auto* states = reinterpret_cast<uint8_t*>(at);
    auto* anims = states + size_t(capacity) * (lite ? 64 : 160);
    auto* flags = anims + size_t(capacity) * 80;
    w->capacity = capacity;
    w->reserved = 0;
    w->states = static_cast<void*>(states);
    w->anims = reinterpret_cast<SvSpriteAnim*>(anims);
    w->flags = reinterpret_cast<uint32_t*>(flags);
    w->index[0] = w->index[1] = -1;
    w->reserved2 = 0;
    return w;
}

int SvSpriteData::Bind(SvSpriteData* r, SvChunkHeader* chunk) {
    r->data = nullptr;
    r->chunk = nullptr;
    const uint32_t defaults[5] = {0, 3, 3, 0, 0};
    std::memcpy(r->words, defaults, sizeof defaults);
    SvChunkHeader* child =
        chunk && SvChunkIsTag(chunk, "HSPR") ? SvChunkFirstChild(chunk) : nullptr;
    if (!child || !SvChunkIsTag(child, "SSPR") || SvChunkOwnDataSize(child) < 16) {
        SvReportError(3, 87);
        return 0;
    }
    SvResolveChunk(child);
    uint8_t* data = SvChunkOwnData(child);
    // Every table named by the data must lie inside the chunk, on a word boundary.
    const uint64_t lo = guest::toGuest(chunk), hi = lo + SvChunkExtent(chunk);
    auto inside = [&](uint32_t addr, uint64_t bytes) {
        return addr % 4 == 0 && addr >= lo && addr + bytes <= hi;
    };
    const uint32_t scenes = rd32(data + 8), table = rd32(data + 12);
    bool ok = scenes <= 0xFFFF && inside(table, uint64_t(scenes) * 64);
    for (uint32_t s = 0; ok && s < scenes; ++s) {
        const uint8_t* e = guest::toHost<uint8_t>(table + s * 64);
        const uint32_t n = rd32(e + 8);
        ok = n <= 0xFFFF && inside(rd32(e + 32), uint64_t(n) * 32) &&
             inside(rd32(e + 36), uint64_t(n) * 80) && inside(rd32(e + 44), uint64_t(n) * 4);
    }
    if (!ok) {
        SvReportError(3, 87);
        return 0;
    }
    for (uint32_t s = 0; s < scenes; ++s) {
        const uint8_t* e = guest::toHost<uint8_t>(table + s * 64);
        const uint32_t n = rd32(e + 8);
        const uint8_t* nodes = guest::toHost<uint8_t>(rd32(e + 36));
        auto* nodeFlags = guest::toHost<uint32_t>(rd32(e + 44));
        for (uint32_t i = 0; i < n; ++i)
            if (rd32(nodes + i * 80 + 56) & 1)
                nodeFlags[i] |= kSvSpriteMarked;
    }
    r->data = data;
    r->chunk = chunk;
    return 1;
}

int SvSpriteData::FindNode(const uint8_t* data, int scene, uint32_t id) {
    if (!data || scene < 0 || uint32_t(scene) >= rd32(data + 8))
        return -1;
    const uint8_t* e = guest::toHost<uint8_t>(rd32(data + 12) + uint32_t(scene) * 64);
    const uint32_t n = rd32(e + 8);
    const uint8_t* ids = guest::toHost<uint8_t>(rd32(e + 32));
    for (uint32_t i = 0; i < n; ++i)
        if (__builtin_bswap32(rd32(ids + i * 32 + 4)) == id)
            return int(i);
    return -1;
}

int SvSpriteData::GetMaxNodeCount(const uint8_t* data) {
    if (!data)
        return 0;
    int most = 0;
    const uint32_t scenes = rd32(data + 8);
    for (uint32_t s = 0; s < scenes; ++s) {
        const int n = int(rd32(guest::toHost<uint8_t>(rd32(data + 12) + s * 64) + 8));
        most = n > most ? n : most;
    }
    return most;
}
