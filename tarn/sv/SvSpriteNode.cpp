/*
 * Works out the placement, colour and hidden flag of the nodes in a sprite tree, and checks and
 * opens the sprite data that describes them. The evaluators walk nodes in array order: each node
 * copies its parent's finished state, drops what its flags do not keep, then applies its own
 * animation values, so parents must come first. SvSpriteNodeWorkInit divides one caller-owned
 * block into state, animation and flag arrays. SvSpriteData::Bind checks the tables first; the
 * lookups after it test only scene and motion indices and rely on that check.
 */
#include "tarn/sv/SvSpriteNode.h"

#include <cstring>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

namespace {

constexpr SvAffine2D kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

// Component 0 goes into the low byte, 1.0 becoming 255 and 0.5 becoming 127. Values are not
// clamped, so they must lie within 0 to 1.
uint32_t packColour(const float* c) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (uint32_t(int32_t(c[i] * 255.0f)) & 0xFF) << (8 * i);
    return v;
}

// Adding 255 before the shift keeps 255 neutral: 200 * 255 + 255 = 51255, and >> 8 gives 200. Zero
// still gives 0, and 128 with 128 gives 64.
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

// Turns the two axis rows and leaves the translation alone, so a node turns about its own origin.
// At 90 degrees (s = 1, c = 0) the axes (1,0) and (0,1) become (0,-1) and (1,0).
void rotateBy(SvAffine2D* m, float s, float c) {
    for (int k = 0; k < 2; ++k) {
        const float x = m->m[0][k], y = m->m[1][k];
        m->m[0][k] = c * x - s * y;
        m->m[1][k] = s * x + c * y;
    }
}

// Degrees to 16-bit angle units, truncated; values outside any turn count read as 0.
int32_t angleUnits(float degrees) {
    // 65536 units make a full turn, so 90 degrees give 16384. The range test keeps the
    // float-to-int conversion defined; NaN fails it and gives 0.
    const float u = degrees * 182.04445f;
    return u > -2147483520.0f && u < 2147483520.0f ? int32_t(u) : 0;
}

// A parent index that does not name an earlier node (or the node itself) reads as the node.
int parentOf(const uint32_t* nodeData, int i) {
    // Word 2 of a node record is the parent, read as signed so that -1 fails the test. Node 0 can
    // only resolve to itself, which is why evaluate seeds states[0].
    const auto p = int32_t(nodeData[size_t(i) * kSvSpriteNodeDataWords + 2]);
    return p >= 0 && p <= i ? p : i;
}

// Full honours the keep bits for translation and scale, and with Rot also for rotation; otherwise
// the parent's whole transform is inherited. Rot = false ignores rotation altogether. states needs
// room for count entries.
template <class State, bool Full, bool Rot>
void evaluate(State* states, const SvSpriteAnim* anims, const uint32_t* nodeData,
              const uint32_t* flags, int count, const float* baseColour) {
    if (count <= 0 || !states || !anims || !nodeData || !flags)
        return;
    const uint32_t base = packColour(baseColour);
    State seed{};
    if constexpr (Full && Rot)
        SvSpriteStateIdentity(&seed);
    else
        SvAffine2DIdentity(&seed.combined);
    seed.colour = base;
    seed.flag = 0;
    states[0] = seed;
    for (int i = 0; i < count; ++i) {
        State s = states[parentOf(nodeData, i)];
        const uint32_t f = flags[i];
        const SvSpriteAnim& a = anims[i];
        if constexpr (Full) {
            if (!(f & kSvSpriteKeepTranslation))
                SvAffine2DDropTranslation(&s.combined);
            if constexpr (Rot) {
                if (!(f & kSvSpriteKeepRotation))
                    SvSpriteStateDropRotation(&s);
                if (!(f & kSvSpriteKeepScale))
                    SvSpriteStateDropScale(&s);
            } else if (!(f & kSvSpriteKeepScale)) {
                // Without rotation the axes hold nothing but scale, so resetting them removes
                // exactly the inherited scale.
                SvAffine2DResetAxes(&s.combined);
            }
        }
        if (!(f & kSvSpriteKeepFlag))
            s.flag = 0;
        if (!(f & kSvSpriteKeepColour))
            s.colour = base;
        // Translating first measures the offset in the inherited axes; rotation and scale then
        // leave the node's origin where it is.
        if (f & kSvSpriteTranslate)
            SvAffine2DTranslate(&s.combined, a.tx, a.ty);
        if constexpr (Rot) {
            if (f & kSvSpriteRotate) {
                if constexpr (Full)
                    SvSpriteStateRotate(&s, a.rotation);
                else
                    SvAffine2DRotate(&s.combined, a.rotation);
            }
        }
        if (f & kSvSpriteScale) {
            if constexpr (Full && Rot)
                SvSpriteStateScale(&s, a.sx, a.sy);
            else
                SvAffine2DScale(&s.combined, a.sx, a.sy);
        }
        s.flag = (s.flag || a.hidden) ? 1 : 0;
        s.colour = modulate(s.colour, a.colour);
        // The state borrows pointers into anims and nodeData, so both arrays must outlive its use.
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

void SvAffine2DIdentity(SvAffine2D* m) {
    *m = kIdentity;
}
void SvAffine2DTranslate(SvAffine2D* m, float x, float y) {
    m->m[2][0] += x * m->m[0][0] + y * m->m[1][0];
    m->m[2][1] += x * m->m[0][1] + y * m->m[1][1];
}
void SvAffine2DRotate(SvAffine2D* m, float degrees) {
    float s, c;
    SvSinCos(&s, &c, angleUnits(degrees));
    rotateBy(m, s, c);
}
void SvAffine2DScale(SvAffine2D* m, float sx, float sy) {
    m->m[0][0] *= sx;
    m->m[0][1] *= sx;
    m->m[1][0] *= sy;
    m->m[1][1] *= sy;
}
void SvAffine2DDropTranslation(SvAffine2D* m) {
    m->m[2][0] = m->m[2][1] = 0.0f;
}
void SvAffine2DResetAxes(SvAffine2D* m) {
    copyAxes(*m, kIdentity);
}
void SvAffine2DTransformPoint(SvVector2* point, const SvAffine2D* m) {
    const float x = point->x, y = point->y;
    point->x = m->m[0][0] * x + m->m[1][0] * y + m->m[2][0];
    point->y = m->m[0][1] * x + m->m[1][1] * y + m->m[2][1];
}

void SvSpriteStateIdentity(SvSpriteNodeState* state) {
    state->combined = state->rotation = state->scale = kIdentity;
}
// Applied to combined and to the separate rotation, so that SvSpriteStateDropScale can rebuild the
// axes from rotation alone.
void SvSpriteStateRotate(SvSpriteNodeState* state, float degrees) {
    float s, c;
    SvSinCos(&s, &c, angleUnits(degrees));
    rotateBy(&state->combined, s, c);
    rotateBy(&state->rotation, s, c);
}
void SvSpriteStateScale(SvSpriteNodeState* state, float sx, float sy) {
    SvAffine2DScale(&state->combined, sx, sy);
    SvAffine2DScale(&state->scale, sx, sy);
}
// Replaces the axes of combined with the scale kept apart, so the position reached so far stays.
// Dropping both rotation and scale, in either order, leaves identity axes.
void SvSpriteStateDropRotation(SvSpriteNodeState* state) {
    copyAxes(state->combined, state->scale);
    copyAxes(state->rotation, kIdentity);
}
void SvSpriteStateDropScale(SvSpriteNodeState* state) {
    copyAxes(state->combined, state->rotation);
    copyAxes(state->scale, kIdentity);
}
void SvSpriteStateDropTranslation(SvSpriteNodeState* state) {
    SvAffine2DDropTranslation(&state->combined);
}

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
// This form updates only combined; the separate rotation and scale matrices are not kept up, so
// SvSpriteStateDropRotation and SvSpriteStateDropScale do not fit its results.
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
    SvAffine2DIdentity(&states[0].combined);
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
            SvAffine2DTranslate(&s.combined, a.tx, a.ty);
        if (f & kSvSpriteScale)
            SvAffine2DScale(&s.combined, a.sx, a.sy);
        s.flag = (s.flag || a.hidden) ? 1 : 0;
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

// Each node takes a state (64 or 160 bytes) and an animation record (80); flags are rounded up to
// 16, and 48 covers header and alignment. Ten full nodes need 2400 + 48 + 48 = 2496. The sum is
// 64-bit, so a size past 32 bits returns 0 instead of wrapping.
uint32_t SvSpriteNodeWorkSize(uint32_t capacity, bool lite) {
    const uint64_t flags = (uint64_t(capacity) * 4 + 15) & ~uint64_t(15);
    const uint64_t size = uint64_t(capacity) * (lite ? 144 : 240) + flags + 48;
    return size > 0xFFFFFFFFu ? 0 : uint32_t(size);
}

// block must hold SvSpriteNodeWorkSize bytes for the same capacity and lite, and it stays the
// caller's. The arrays are only placed, not filled.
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
    w->count = 0;
    w->states = static_cast<void*>(states);
    w->anims = reinterpret_cast<SvSpriteAnim*>(anims);
    w->flags = reinterpret_cast<uint32_t*>(flags);
    w->scene = w->motion = -1;
    w->time = 0.0f;
    return w;
}

// One track per set bit from 13 to 31, lower bits being ignored: 0x6001 gives 2.
int SvSpriteTrackCount(uint32_t mask) {
    return __builtin_popcount(mask & 0xFFFFE000u);
}

namespace {

// Every table the data names lies inside the chunk, aligned for its records.
class Bounds {
  public:
    // 64-bit limits keep addr + bytes in inside() from wrapping at the top of the 32-bit address
    // range; hi_ is exclusive.
    explicit Bounds(const SvChunkHeader* chunk)
        : lo_(guest::toGuest(chunk)), hi_(lo_ + SvChunkExtent(chunk)) {}
    // bytes == 0 needs no table at all.
    bool inside(uint32_t addr, uint64_t bytes, uint32_t align = 4) const {
        return bytes == 0 || (addr % align == 0 && addr >= lo_ && addr + bytes <= hi_);
    }
    template <class T>
    const T* at(uint32_t addr, uint64_t count, uint32_t align = 4) const {
        return count && inside(addr, count * sizeof(T), align) ? guest::toHost<T>(addr) : nullptr;
    }

  private:
    uint64_t lo_, hi_;
};

bool checkTracks(const Bounds& b, const SvSpriteMotion& m) {
    const uint32_t* masks = b.at<uint32_t>(m.masks.address(), m.nodeCount);
    if (m.nodeCount && !masks)
        return false;
    // The nodes share one track table, so its length is the sum of the tracks their masks name.
    // checkScene has already limited the node count, which bounds this loop.
    uint64_t total = 0;
    for (uint32_t i = 0; i < m.nodeCount; ++i)
        total += uint64_t(SvSpriteTrackCount(masks[i]));
    if (!b.inside(m.tracks.address(), total * sizeof(SvSpriteTrack)))
        return false;
    for (uint64_t t = 0; t < total; ++t) {
        const SvSpriteTrack& k = m.tracks.get()[t];
        // Checked before the count is used as a size, since a negative keyCount would turn into a
        // huge unsigned one.
        if (k.keyCount < 0 || k.keyCount > 0xFFFF)
            return false;
        if (k.keyCount && (!b.inside(k.ends.address(), uint64_t(k.keyCount) * 2, 2) ||
                           !b.inside(k.keys, uint64_t(k.keyCount) * sizeof(SvSpriteKey))))
            return false;
    }
    return true;
}

bool checkScene(const Bounds& b, const SvSpriteScene& e) {
    const uint32_t n = e.nodeCount;
    // Tests run left to right: the counts are limited first, then each table is checked before the
    // loops below read it.
    if (n > 0xFFFF || e.motionCount > 0xFFFF || !b.inside(e.parts.address(), uint64_t(n) * 32) ||
        !b.inside(e.values.address(), uint64_t(n) * 80) ||
        !b.inside(e.order.address(), uint64_t(n) * 2, 2) ||
        !b.inside(e.flags.address(), uint64_t(n) * 4) ||
        !b.inside(e.motions.address(), uint64_t(e.motionCount) * 32))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const SvSpritePart& p = e.parts.get()[i];
        if (p.cellCount > 0xFFFF || !b.inside(p.cells.address(), uint64_t(p.cellCount) * 8))
            return false;
        for (uint32_t c = 0; c < p.cellCount; ++c)
            if (!b.inside(p.cells.get()[c].uv.address(), 16))
                return false;
    }
    for (uint32_t m = 0; m < e.motionCount; ++m) {
        const SvSpriteMotion& mo = e.motions.get()[m];
        if (mo.nodeCount > n || !checkTracks(b, mo))
            return false;
    }
    return true;
}

}  // namespace

// Expects an "HSPR" chunk whose first child is "SSPR" with at least 16 bytes of own data. On
// failure it reports 3, 87, returns 0 and leaves data and chunk null with default words. r keeps
// pointers into the chunk, which must stay alive.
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
    // Limits come from the outer chunk, so tables may lie outside the child that names them.
    const Bounds b(chunk);
    const uint32_t scenes = SvLoadU32(data + 8), table = SvLoadU32(data + 12);
    bool ok = scenes <= 0xFFFF && b.inside(table, uint64_t(scenes) * 64);
    for (uint32_t s = 0; ok && s < scenes; ++s)
        ok = checkScene(b, guest::toHost<SvSpriteScene>(table)[s]);
    if (!ok) {
        SvReportError(3, 87);
        return 0;
    }
    // Changes the chunk's flags in place, so it waits until every scene has passed. Setting the
    // bit by OR lets a second Bind of the same chunk give the same flags.
    for (uint32_t s = 0; s < scenes; ++s) {
        const SvSpriteScene& e = guest::toHost<SvSpriteScene>(table)[s];
        for (uint32_t i = 0; i < e.nodeCount; ++i)
            if (e.values.get()[i].values[2] & 1)
                e.flags.get()[i] |= kSvSpriteMarked;
    }
    // Data too short for the full header keeps the defaults. Otherwise drawFlags picks which are
    // replaced: 0x9 takes wrap and filter, while words[1] stays 3 and words[3] stays 0.
    if (SvChunkOwnDataSize(child) >= sizeof(SvSpriteHeader)) {
        SvSpriteHeader h;
        std::memcpy(&h, data, sizeof h);
        r->words[4] = h.drawFlags;
        if (h.drawFlags & 0x1)
            r->words[0] = h.wrap;
        if (h.drawFlags & 0x2)
            r->words[1] = h.blend;
        if (h.drawFlags & 0x8)
            r->words[2] = h.filter;
        if (h.drawFlags & 0x10)
            r->words[3] = h.dither;
    }
    r->data = data;
    r->chunk = chunk;
    return 1;
}

// data must come from a successful Bind, because the table address is used here without a check.
const SvSpriteScene* SvSpriteData::GetScene(const uint8_t* data, int scene) {
    if (!data || scene < 0 || uint32_t(scene) >= SvLoadU32(data + 8))
        return nullptr;
    return guest::toHost<SvSpriteScene>(SvLoadU32(data + 12)) + scene;
}

const SvSpriteMotion* SvSpriteData::GetMotion(const uint8_t* data, int scene, int motion) {
    const SvSpriteScene* e = GetScene(data, scene);
    if (!e || motion < 0 || uint32_t(motion) >= e->motionCount)
        return nullptr;
    return e->motions.get() + motion;
}

int SvSpriteData::FindNode(const uint8_t* data, int scene, uint32_t id) {
    const SvSpriteScene* e = GetScene(data, scene);
    if (!e)
        return -1;
    // Stored ids have the opposite byte order to id: stored 0x01020304 matches 0x04030201. The
    // first match wins.
    for (uint32_t i = 0; i < e->nodeCount; ++i)
        if (__builtin_bswap32(e->parts.get()[i].id) == id)
            return int(i);
    return -1;
}

// The result can serve as the capacity of a work block that has to fit whichever scene of the data
// is played.
int SvSpriteData::GetMaxNodeCount(const uint8_t* data) {
    if (!data)
        return 0;
    int most = 0;
    const uint32_t scenes = SvLoadU32(data + 8);
    for (uint32_t s = 0; s < scenes; ++s) {
        const int n = int(GetScene(data, int(s))->nodeCount);
        most = n > most ? n : most;
    }
    return most;
}
