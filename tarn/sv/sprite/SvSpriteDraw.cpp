/*
 * Turns evaluated sprite nodes into vertices in the open primitive batch. Three routes meet in
 * drawStates: the caller passes its own states and flags, drawNow evaluates into scratch memory
 * and draws at once, or cacheEval and drawCached split the work across a shared SvSpriteNodeWork.
 * evalStates first gets node values and flags, then evalTree builds the states from them. The full
 * and lite state forms share these templates, so a cache must be drawn in the form it was
 * evaluated in. The batch has to be open before drawing, but not before evaluating.
 */
#include "tarn/sv/sprite/SvSpriteDraw.h"

#include <initializer_list>
#include <utility>

#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteMotion.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {

// Screen-space kinds: textured and coloured polygons, textured and coloured sprites.
constexpr int kQuadKind = 3, kQuadColouredKind = 4, kFlatKind = 21, kFlatColouredKind = 22;
// Bits of a node's draw flags. kBlendCells is the bit the motion evaluation sets when a cell track
// blends two cells; the others come with the node's flags.
constexpr uint32_t kBlendCells = 1u << 0, kDither = 1u << 10, kWrap = 1u << 20, kFlipV = 1u << 23,
                   kFlipU = 1u << 24, kNotDrawn = 1u << 26;

// The modes last sent to the batch during one drawStates call. Kind starts at -1, which no node
// has, so the first drawn node sends its modes whatever the batch held before.
struct Modes {
    int kind = -1;
    const void* image = nullptr;
    int blend = -1, filter = -1, wrap = -1, dither = -1;
};

void mapPoint(float* x, float* y, const SvAffine2D& m, float px, float py) {
    SvVector2 p{px, py};
    SvAffine2DTransformPoint(&p, &m);
    *x = p.x;
    *y = p.y;
}

}  // namespace

// Codes 0 and 1 share mode 1 and the codes above map to themselves: flags 0x00050000 give code 5
// and mode 5. The mask keeps the index inside the eight entries.
int SvSpriteBlendMode(uint32_t flags) {
    static constexpr int kTable[8] = {1, 1, 2, 3, 4, 5, 6, 7};
    return kTable[(flags >> 16) & 7];
}

// Adding 255 before the shift makes 255 an exact identity: 255 * 255 + 255 is 65280, and shifted
// down by 8 that is 255 again. 128 with 128 gives 64, and 0 with anything stays 0. Bytes are
// handled apart, so none carries into its neighbour.
uint32_t SvSpriteModulate(uint32_t a, uint32_t b) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t x = (a >> (8 * i)) & 0xFF, y = (b >> (8 * i)) & 0xFF;
        v |= ((x * y + 255) >> 8) << (8 * i);
    }
    return v;
}

namespace {

// Shared by the four public array forms; State is the full or lite node state, of which flag,
// combined and colour are read. Missing arguments count as nothing to draw and return 1, while a
// closed batch or a refused call returns 0. Nodes added before a refusal stay in the batch.
template <class State>
int drawStates(const SvSpriteData* sprite, const SvObject* texture, const SvSpriteScene* scene,
               const State* states, const uint32_t* flags, int count, bool flat,
               const SvMatrix* matrix, float depth) {
    if (!SvPrimBatchIsOpen())
        return 0;
    if (!sprite || !scene || !states || !flags)
        return 1;
    const uint32_t fixed = sprite->words[4];
    Modes m;
    // Bounded by both the caller's arrays and the scene, since states and flags hold count entries
    // and parts nodeCount.
    const int n = count < int(scene->nodeCount) ? count : int(scene->nodeCount);
    const SvSpritePart* parts = n ? scene->parts.get() : nullptr;
    const int16_t* order = n ? scene->order.get() : nullptr;
    for (int o = 0; o < n; ++o) {
        // The order table comes from data, so an entry outside 0 to n - 1 is skipped before it
        // indexes flags, states and parts.
        const int i = order[o];
        if (i < 0 || i >= n)
            continue;
        const uint32_t f = flags[i];
        const SvSpriteAnim& v = *states[i].anim.get();
        const SvSpritePart& part = parts[i];
        // The sign test has to come before the unsigned compare against cellCount. A skipped node
        // leaves the batch modes untouched.
        if (states[i].flag || (f & kNotDrawn) || v.cell < 0 || uint32_t(v.cell) >= part.cellCount)
            continue;
        const SvSpriteCell& cell = part.cells.get()[v.cell];
        const float* uv = cell.uv.get();
        float r[4] = {uv[0], uv[1], uv[2], uv[3]};
        // Moves the rectangle linearly towards the next cell's: an edge at 0.0 heading for 0.5
        // with blend 0.25 lands on 0.125. Only the coordinates blend; size, origin and texture
        // entry stay those of the current part and cell.
        if ((f & kBlendCells) && v.nextCell >= 0 && uint32_t(v.nextCell) < part.cellCount) {
            const float* to = part.cells.get()[v.nextCell].uv.get();
            for (int k = 0; k < 4; ++k)
                r[k] += (to[k] - r[k]) * v.blend;
        }
        // The cell's texture entry; a node whose entry has no image draws untextured.
        const SvTexImage* image = nullptr;
        const SvClutImage* clut = nullptr;
        // Both pointers start null, so a lookup that writes nothing leaves the node with a
        // coloured kind.
        SvTextureLookup(texture, int(cell.texture), &image, &clut);
        const int kind =
            image ? (flat ? kFlatKind : kQuadKind) : (flat ? kFlatColouredKind : kQuadColouredKind);
        // A bit set in words[4] fixes a mode for the whole sprite, taken from words[0] to
        // words[3]; a clear bit leaves it to the node. With 0x2 set, for example, the blend is
        // words[1] as it stands, without going through the SvSpriteBlendMode table.
        const int blend = fixed & 0x2 ? int(sprite->words[1]) : SvSpriteBlendMode(f);
        const int filter = fixed & 0x8 ? int(sprite->words[2]) : int((f >> 21) & 3);
        const int wrap = fixed & 0x1 ? int(sprite->words[0]) : int((f & kWrap) != 0);
        const int dither = fixed & 0x10 ? int(sprite->words[3]) : int((f & kDither) != 0);
        // Modes are sent on a change only, so neighbouring nodes in draw order with equal modes go
        // on without a new SvPrimBatchSetKind call.
        if (kind != m.kind || blend != m.blend || filter != m.filter || wrap != m.wrap ||
            dither != m.dither) {
            // A new packet keeps the earlier vertices under their own modes.
            if (!SvPrimBatchSetKind(kind))
                return 0;
            SvPrimBatchSetBlendMode(blend);
            SvPrimBatchSetTextureFilter(filter);
            SvPrimBatchSetTextureWrap(wrap);
            SvPrimBatchSetDither(dither);
            m.kind = kind;
            m.blend = blend;
            m.filter = filter;
            m.wrap = wrap;
            m.dither = dither;
            // Forgetting the image makes the test below set the texture again for the new packet,
            // even when the image is the same as before.
            m.image = nullptr;
        }
        if (image && image != m.image) {
            if (!SvPrimBatchSetTexture(image, clut))
                return 0;
            m.image = image;
        }
        // Flips exchange texture edges after the cell blend, so they mirror the blended rectangle
        // while the corner positions stay put.
        float left = r[0], top = r[1], right = r[2], bottom = r[3];
        if (f & kFlipU)
            std::swap(left, right);
        if (f & kFlipV)
            std::swap(top, bottom);
        // Corners are relative to the part's origin, which lands on the matrix translation: width
        // 32 with originX 16 spans -16 to 16 before the transform.
        const float w = part.width, h = part.height, ox = part.originX, oy = part.originY;
        const SvAffine2D& mx = states[i].combined;
        SvTexturedVertex q[4];
        // Top-left, bottom-left, top-right, bottom-right.
        const float cx[4] = {-ox, -ox, w - ox, w - ox}, cy[4] = {-oy, h - oy, -oy, h - oy};
        const float us[4] = {left, left, right, right}, vs[4] = {top, bottom, top, bottom};
        for (int k = 0; k < 4; ++k) {
            mapPoint(&q[k].x, &q[k].y, mx, cx[k], cy[k]);
            q[k].u = us[k];
            q[k].v = vs[k];
            // The node's colour multiplies each corner's own colour, so a corner of 0xFFFFFFFF
            // shows the node colour unchanged.
            q[k].colour = SvSpriteModulate(states[i].colour, v.corners[k]);
            q[k].z = depth;
        }
        // Two opposite corners describe a sprite primitive, so the last corner moves into slot 1
        // and the first two entries are sent.
        if (flat)
            q[1] = q[3];  // top-left and bottom-right
        // Passed as both the vertex count and the vertices per primitive, which makes each node
        // one primitive.
        const int per = flat ? 2 : 4;
        int ok;
        if (image) {
            ok = SvPrimBatchAddTexturedVertices(q, per, per, matrix);
        } else {
            // Coloured kinds take vertices without texture coordinates, so position and colour are
            // copied over.
            SvColouredVertex c[4];
            for (int k = 0; k < per; ++k)
                c[k] = {q[k].colour, q[k].x, q[k].y, q[k].z};
            ok = SvPrimBatchAddVertices(c, per, per, matrix);
        }
        if (!ok)
            return 0;
    }
    return 1;
}

}  // namespace

// The four array forms differ in two choices: the state type, and whether a node becomes four
// vertices or two.
int SvSpriteDrawQuads(const SvSpriteData* sprite, const SvObject* texture,
                      const SvSpriteScene* scene, const SvSpriteNodeState* states,
                      const uint32_t* flags, int count, const SvMatrix* matrix, float depth) {
    return drawStates(sprite, texture, scene, states, flags, count, false, matrix, depth);
}
int SvSpriteDrawFlat(const SvSpriteData* sprite, const SvObject* texture,
                     const SvSpriteScene* scene, const SvSpriteNodeState* states,
                     const uint32_t* flags, int count, const SvMatrix* matrix, float depth) {
    return drawStates(sprite, texture, scene, states, flags, count, true, matrix, depth);
}
int SvSpriteDrawQuadsLite(const SvSpriteData* sprite, const SvObject* texture,
                          const SvSpriteScene* scene, const SvSpriteLiteNodeState* states,
                          const uint32_t* flags, int count, const SvMatrix* matrix, float depth) {
    return drawStates(sprite, texture, scene, states, flags, count, false, matrix, depth);
}
int SvSpriteDrawFlatLite(const SvSpriteData* sprite, const SvObject* texture,
                         const SvSpriteScene* scene, const SvSpriteLiteNodeState* states,
                         const uint32_t* flags, int count, const SvMatrix* matrix, float depth) {
    return drawStates(sprite, texture, scene, states, flags, count, true, matrix, depth);
}

namespace {

// Puts c[0] in the lowest byte and truncates, so 0.5 becomes 127. Multipliers belong in 0 to 1:
// the mask keeps the low eight bits and does not clamp.
uint32_t packColour(const float* c) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (uint32_t(int32_t(c[i] * 255.0f)) & 0xFF) << (8 * i);
    return v;
}

void identity(SvSpriteNodeState* s) {
    SvSpriteStateIdentity(s);
}
// The lite state needs just its matrix set here, as evalStates has already cleared the rest. These
// overloads let the templates choose by state type.
void identity(SvSpriteLiteNodeState* s) {
    SvAffine2DIdentity(&s->combined);
}
void evalTree(SvSpriteNodeState* out, const SvSpriteAnim* anims, const uint32_t* nodeData,
              const uint32_t* flags, int count, const float* base) {
    SvSpriteEvalNodeStates(out, anims, nodeData, flags, count, base);
}
void evalTree(SvSpriteLiteNodeState* out, const SvSpriteAnim* anims, const uint32_t* nodeData,
              const uint32_t* flags, int count, const float* base) {
    SvSpriteEvalLiteNodeStates(out, anims, nodeData, flags, count, base);
}

// Node values, flags and states of `count` nodes: sprite data from a chunk takes its motion's
// tracks at t over the node defaults; a sprite built in code its nodes as set.
template <class State>
void evalStates(State* out, SvSpriteAnim* values, uint32_t* nodeFlags, const SvSprite& sprite,
                int scene, int motion, const float* colour, bool flat, float t, int count) {
    const SvSpriteAnim* anims = sprite.GetAnims(scene);
    const uint32_t* defaults = sprite.GetNodeFlags(scene);
    // With file data, the results land in values and nodeFlags and the tree reads them from there.
    // Otherwise the tree reads the sprite's own arrays and both buffers stay unwritten.
    if (sprite.GetData()) {
        const SvSpriteScene* e = sprite.GetScene(scene);
        const SvSpriteMotion* m = sprite.GetMotion(scene, motion);
        if (flat)
            SvSpriteEvalNodesFlat(values, nodeFlags, e, m, t);
        else
            SvSpriteEvalNodes(values, nodeFlags, e, m, t);
        anims = values;
        defaults = nodeFlags;
    }
    static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* base = colour ? colour : kWhite;
    // Top nodes start from the identity in the instance's colour.
    for (int i = 0; i < count; ++i) {
        // The clear must come first, since it would wipe the matrix and colour set after it.
        out[i] = {};
        identity(&out[i]);
        out[i].colour = packColour(base);
    }
    evalTree(out, anims, sprite.GetNodeData(scene), defaults, count, base);
}

template <class State>
int drawScene(const SvSprite& sprite, const SvObject* texture, int scene, const State* states,
              const uint32_t* flags, int count, bool flat, const SvMatrix* matrix, float depth) {
    return drawStates(sprite.GetData(), texture, sprite.GetScene(scene), states, flags, count, flat,
                      matrix, depth);
}

// Checks the batch before the sprite, so a closed batch returns 0 even when there is nothing to
// draw.
template <class State>
int drawNow(const SvSprite* sprite, const SvObject* texture, int scene, int motion,
            const float* colour, int flat, const SvMatrix* matrix, float t, float depth) {
    if (!SvPrimBatchIsOpen())
        return 0;
    const int count = sprite ? sprite->GetNodeCount(scene) : 0;
    if (count <= 0 || !sprite->GetScene(scene))
        return 1;
    const auto n = uint32_t(count);
    // Sizes are counted in 16-byte units, rounded up: flags for 3 nodes take 12 bytes and so 1
    // unit, while node values take 5 units a node. Each request depends on the one before, so a
    // non-null nodeFlags means all three blocks exist.
    void* states = SvScratchAlloc((n * uint32_t(sizeof(State)) + 15) / 16);
    void* values = states ? SvScratchAlloc(n * 80u / 16) : nullptr;
    void* nodeFlags = values ? SvScratchAlloc((n * 4u + 15) / 16) : nullptr;
    int ok = 0;
    if (nodeFlags) {
        auto* s = static_cast<State*>(states);
        auto* f = static_cast<uint32_t*>(nodeFlags);
        evalStates(s, static_cast<SvSpriteAnim*>(values), f, *sprite, scene, motion, colour,
                   flat != 0, t, count);
        ok = drawScene(*sprite, texture, scene, s, f, count, flat != 0, matrix, depth);
    }
    // Freed in reverse order of allocation, as a stack needs, and also after a partial failure.
    for (void* block : {nodeFlags, values, states})
        if (block)
            SvScratchFree(block);
    return ok;
}

// All checks come before the first write, which keeps a refused cache intact. State must match the
// layout of cache->states, because the cast does not check it.
template <class State>
int cacheEval(SvSpriteNodeWork* cache, const SvSprite* sprite, int scene, int motion,
              const float* colour, int flat, float t) {
    if (!cache || !sprite || !cache->states || scene < 0 || scene >= sprite->GetSceneCount())
        return 0;
    const int count = sprite->GetNodeCount(scene);
    if (count < 0 || uint32_t(count) > cache->capacity)
        return 0;
    evalStates(static_cast<State*>(cache->states.get()), cache->anims.get(), cache->flags.get(),
               *sprite, scene, motion, colour, flat != 0, t, count);
    // drawCached relies on this count and scene to know what the arrays hold.
    cache->count = uint32_t(count);
    cache->scene = scene;
    cache->motion = motion;
    cache->time = t;
    return 1;
}

// Uses the scene recorded in the cache and evaluates nothing, so a later change of motion or time
// shows after the next cacheEval. flat picks the primitive here and should match the evaluation.
template <class State>
int drawCached(const SvSprite* sprite, const SvObject* texture, const SvSpriteNodeWork* cache,
               int flat, const SvMatrix* matrix, float depth) {
    if (!SvPrimBatchIsOpen() || !cache)
        return 0;
    if (!sprite || cache->count == 0 || cache->count > cache->capacity ||
        !sprite->GetScene(cache->scene))
        return 1;
    return drawScene(*sprite, texture, cache->scene, static_cast<const State*>(cache->states.get()),
                     cache->flags.get(), int(cache->count), flat != 0, matrix, depth);
}

}  // namespace

int SvSpriteDraw(const SvSprite* sprite, const SvObject* texture, int scene, int motion,
                 const float* colour, int flat, const SvMatrix* matrix, float t, float depth) {
    return drawNow<SvSpriteNodeState>(sprite, texture, scene, motion, colour, flat, matrix, t,
                                      depth);
}

int SvSpriteDrawLite(const SvSprite* sprite, const SvObject* texture, int scene, int motion,
                     const float* colour, int flat, const SvMatrix* matrix, float t, float depth) {
    return drawNow<SvSpriteLiteNodeState>(sprite, texture, scene, motion, colour, flat, matrix, t,
                                          depth);
}

// Pairs with SvSpriteDrawCached; the Lite call below pairs with SvSpriteDrawCachedLite.
int SvSpriteCacheEval(SvSpriteNodeWork* cache, const SvSprite* sprite, int scene, int motion,
                      const float* colour, int flat, float t) {
    return cacheEval<SvSpriteNodeState>(cache, sprite, scene, motion, colour, flat, t);
}

int SvSpriteCacheEvalLite(SvSpriteNodeWork* cache, const SvSprite* sprite, int scene, int motion,
                          const float* colour, int flat, float t) {
    return cacheEval<SvSpriteLiteNodeState>(cache, sprite, scene, motion, colour, flat, t);
}

int SvSpriteDrawCached(const SvSprite* sprite, const SvObject* texture,
                       const SvSpriteNodeWork* cache, int flat, const SvMatrix* matrix,
                       float depth) {
    return drawCached<SvSpriteNodeState>(sprite, texture, cache, flat, matrix, depth);
}

int SvSpriteDrawCachedLite(const SvSprite* sprite, const SvObject* texture,
                           const SvSpriteNodeWork* cache, int flat, const SvMatrix* matrix,
                           float depth) {
    return drawCached<SvSpriteLiteNodeState>(sprite, texture, cache, flat, matrix, depth);
}
