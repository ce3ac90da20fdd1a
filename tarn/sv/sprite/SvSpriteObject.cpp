/*
 * Keeps one sprite's playing state (scene, motion, frame, colour) and draws it through the
 * functions of SvSpriteDraw. Setters mark the object dirty, and Update evaluates into a lazily
 * allocated work buffer the next time a state is read or a draw needs it. Sprites with file data
 * go through the cached batch path; sprites built in code are drawn node by node as centred quads.
 * The buffer holds either full or lite states, as chosen when the sprite is set.
 */
#include "tarn/sv/sprite/SvSpriteObject.h"

#include <cstring>

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteDraw.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// A node's quad: centred on its translation, its size from the node, texture 0..1.
void quad(SvTexturedVertex* v, float x, float y, float w, float h, uint32_t colour) {
    // Half the size goes to each side: x 100 with w 40 spans 80 to 120.
    const float x0 = x - 0.5f * w, y0 = y - 0.5f * h, x1 = x + 0.5f * w, y1 = y + 0.5f * h;
    // Strip order: top-left, bottom-left, top-right, bottom-right.
    v[0] = {0.0f, 0.0f, colour, x0, y0, 0.0f};
    v[1] = {0.0f, 1.0f, colour, x0, y1, 0.0f};
    v[2] = {1.0f, 0.0f, colour, x1, y0, 0.0f};
    v[3] = {1.0f, 1.0f, colour, x1, y1, 0.0f};
}

}  // namespace

// The other constructors delegate here and test IsCreated before they attach anything, so a failed
// object stays without a sprite.
SvSpriteObject::SvSpriteObject() : SvObject(nullptr) {
    SetTag("HOB2");
    if (!IsFailed())
        flags |= kSvObjectCreated;
}

// Goes through SetSprite and so uses full states; the next constructor lets the caller choose.
SvSpriteObject::SvSpriteObject(SvSprite* data, SvObject* surface) : SvSpriteObject() {
    if (IsCreated()) {
        SetSprite(data);
        SetTexture(surface);
    }
}

SvSpriteObject::SvSpriteObject(SvSprite* data, SvObject* surface, int full) : SvSpriteObject() {
    if (IsCreated()) {
        SetSpriteWithMode(data, full);
        SetTexture(surface);
    }
}

SvSpriteObject::~SvSpriteObject() {
    freeStates();
}

// full_ and lite_ point into the work_ block, so all three are reset together. evaluate allocates
// again when it finds work_ null.
void SvSpriteObject::freeStates() {
    SvGraphicsHeapFree(work_);
    work_ = nullptr;
    full_ = nullptr;
    lite_ = nullptr;
    capacity_ = 0;
}

void SvSpriteObject::SetSprite(SvSprite* data) {
    SetSpriteWithMode(data, 1);
}

// Stores the pointer without taking a copy, so the sprite must outlive its use here. Playback
// restarts at scene 0, motion 0. The buffer is dropped because its size and layout depend on the
// sprite and the state form, which also makes node state pointers handed out earlier stale.
void SvSpriteObject::SetSpriteWithMode(SvSprite* data, int full) {
    sprite = data;
    scene = 0;
    motion = 0;
    frame = data ? data->GetMotionStartFrame(0, 0) : 0.0f;
    freeStates();
    spriteFlags = full ? (spriteFlags | kFullStates) : (spriteFlags & ~(kFullStates | kDirty));
    spriteFlags |= kDirty;
}

void SvSpriteObject::SetScene(int s) {
    SetSceneMotion(s, 0);
}

// Restarts at the motion's start frame but keeps the buffer, which was sized for the sprite's
// largest node count and not for one scene.
void SvSpriteObject::SetSceneMotion(int s, int m) {
    scene = s;
    motion = m;
    frame = sprite ? sprite->GetMotionStartFrame(s, m) : 0.0f;
    spriteFlags |= kDirty;
}

// Without a sprite the frame stays 0, whatever is asked for.
void SvSpriteObject::SetFrame(float f) {
    frame = sprite ? f : 0.0f;
    spriteFlags |= kDirty;
}

int SvSpriteObject::nodeCount() const {
    return sprite ? sprite->GetNodeCount(scene) : 0;
}

// Returns 0 both when there is nothing to evaluate and on failure. The work buffer is created on
// the first call that has nodes.
int SvSpriteObject::evaluate() {
    const int count = nodeCount();
    if (!sprite || count <= 0) {
        if (work_)
            work_->count = 0;  // nothing of an earlier scene stays to draw
        return 0;
    }
    const int capacity = sprite->GetMaxNodeCount();
    const bool full = (spriteFlags & kFullStates) != 0;
    // On an allocation failure work_ stays null: a later evaluation tries again, and addNodes
    // meanwhile draws from scratch memory.
    if (!work_) {
        const uint32_t size = SvSpriteNodeWorkSize(uint32_t(capacity), !full);
        work_ = SvSpriteNodeWorkInit(size ? SvGraphicsHeapAlloc(size) : nullptr, uint32_t(capacity),
                                     !full);
        if (!work_) {
            SvReportObjectError(3, 144);
            return 0;
        }
        capacity_ = capacity;
        if (full)
            full_ = static_cast<SvSpriteNodeState*>(work_->states.get());
        else
            lite_ = static_cast<SvSpriteLiteNodeState*>(work_->states.get());
    }
    // The colour members are read at evaluation time, so a new colour shows after the next
    // evaluation.
    const float colour[4] = {red, green, blue, alpha};
    const int flat = (spriteFlags & kSpritePrimitives) ? 1 : 0;
    return full ? SvSpriteCacheEval(work_, sprite, scene, motion, colour, flat, frame)
                : SvSpriteCacheEvalLite(work_, sprite, scene, motion, colour, flat, frame);
}

// A result of 0 can simply mean that nothing had changed. The marks are cleared before evaluating,
// so a failed evaluation is not repeated until something is marked again.
int SvSpriteObject::Update() {
    if (!(spriteFlags & kDirty) && !changed)
        return 0;
    spriteFlags &= ~kDirty;
    changed = 0;
    return evaluate();
}

// Range is checked against the current scene before Update runs. The pointer leads into the work
// buffer and lasts until the sprite is set again or the object is destroyed.
const SvSpriteNodeState* SvSpriteObject::GetNodeState(int i) {
    if (!(spriteFlags & kFullStates) || i < 0 || i >= nodeCount())
        return nullptr;
    Update();
    return full_ ? &full_[i] : nullptr;
}

// Answers just when full states are off, the opposite of GetNodeState. The getters below try both,
// and at most one can return a state.
const SvSpriteLiteNodeState* SvSpriteObject::GetLiteNodeState(int i) {
    if ((spriteFlags & kFullStates) || i < 0 || i >= nodeCount())
        return nullptr;
    Update();
    return lite_ ? &lite_[i] : nullptr;
}

int SvSpriteObject::GetNodeTranslation(int i, SvVector* out) {
    const SvAffine2D* m = nullptr;
    if (const SvSpriteNodeState* s = GetNodeState(i))
        m = &s->combined;
    else if (const SvSpriteLiteNodeState* l = GetLiteNodeState(i))
        m = &l->combined;
    // Row 2 of the matrix holds the translation, which is where the node's origin lands.
    if (!m)
        return 0;
    *out = {m->m[2][0], m->m[2][1], 0.0f, 1.0f};
    return 1;
}

int SvSpriteObject::GetNodeColour(int i, uint32_t* out) {
    if (const SvSpriteNodeState* s = GetNodeState(i)) {
        *out = s->colour;
        return 1;
    }
    if (const SvSpriteLiteNodeState* l = GetLiteNodeState(i)) {
        *out = l->colour;
        return 1;
    }
    return 0;
}

// The packet must be the batch's current one, since the nodes go into the open batch and not into
// the packet passed in.
int SvSpriteObject::AddToBatch(SvBatchPacket* packet, const SvMatrix* option, float depth) {
    if (!IsCreated() || !packet || packet != SvPrimBatchGetPacket())
        return 0;
    return addNodes(option, depth);
}

int SvSpriteObject::addNodes(const SvMatrix* option, float depth) {
    if (!SvPrimBatchIsOpen())
        return 0;
    if (!sprite)
        return 1;
    // Has to come before the test of work_, because it may be the call that creates the buffer.
    Update();
    const bool full = (spriteFlags & kFullStates) != 0;
    const int flat = (spriteFlags & kSpritePrimitives) ? 1 : 0;
    if (work_)
        return full ? SvSpriteDrawCached(sprite, texture, work_, flat, option, depth)
                    : SvSpriteDrawCachedLite(sprite, texture, work_, flat, option, depth);
    // Without a state buffer the nodes are evaluated into scratch memory for this draw alone.
    const float colour[4] = {red, green, blue, alpha};
    return full ? SvSpriteDraw(sprite, texture, scene, motion, colour, flat, option, frame, depth)
                : SvSpriteDrawLite(sprite, texture, scene, motion, colour, flat, option, frame,
                                   depth);
}

// Needs a non-null sprite, which Draw has checked.
int SvSpriteObject::drawFile(int pass) {
    Update();
    if (!sprite->IsCreated())
        return 0;
    if (!SvPrimBatchBegin(pass))
        return 0;
    // Screen-space nodes under the environment's current matrix alone; no option, depth 0.
    SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
    // The result is held until after SvPrimBatchEnd, so the batch is closed even when adding nodes
    // fails.
    const int ok = addNodes(nullptr, 0.0f);
    SvPrimBatchEnd();
    return ok;
}

int SvSpriteObject::Draw(int layer) {
    if (!sprite)
        return 1;
    if (!IsCreated())
        return 0;
    if (sprite->GetData() || sprite->IsFailed())
        return drawFile(layer);
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return 0;
    // If the surface cannot be set, the nodes are drawn as plain coloured quads instead.
    const bool textured = texture && SvEnv::SetTextureSurface(env, texture);
    const SvSpriteAnim* anims = sprite->GetAnims(scene);
    int ok = 1;
    for (int i = 0, n = nodeCount(); i < n; ++i) {
        SvVector t;
        uint32_t colour;
        // A node without a positive size is skipped. The first getter call runs any pending
        // Update, and later nodes reuse its result.
        if (anims[i].sx <= 0.0f || anims[i].sy <= 0.0f || !GetNodeTranslation(i, &t) ||
            !GetNodeColour(i, &colour))
            continue;
        SvTexturedVertex v[4];
        quad(v, t.x, t.y, anims[i].sx, anims[i].sy, colour);
        if (textured) {
            // Results are combined, so one failed quad makes the whole result 0 while the
            // remaining nodes are still drawn.
            ok &= SvDrawTexturedPolygon(v, 4, 4, layer);
        } else {
            SvColouredVertex c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = {v[k].colour, v[k].x, v[k].y, v[k].z};
            ok &= SvDrawPolygon(c, 4, 4, layer);
        }
    }
    return ok;
}

// Works inside a batch the caller has opened and leaves it open. The matrix goes along with each
// node's vertices.
int SvSpriteObject::DrawImmediate(const SvMatrix* matrix) {
    if (!SvPrimBatchIsOpen())
        return 0;
    if (!sprite)
        return 1;
    if (sprite->GetData())
        return addNodes(matrix, 0.0f);
    // Textured quads with a texture (batch kind 1), coloured ones without (kind 2).
    if (!SvPrimBatchSetKind(texture ? 1 : 2))
        return 0;
    // Follows the kind change, so that the texture applies to the packet now current.
    if (texture)
        SvPrimBatchSetTextureSurface(texture);
    const SvSpriteAnim* anims = sprite->GetAnims(scene);
    for (int i = 0, n = nodeCount(); i < n; ++i) {
        SvVector t;
        uint32_t colour;
        if (anims[i].sx <= 0.0f || anims[i].sy <= 0.0f || !GetNodeTranslation(i, &t) ||
            !GetNodeColour(i, &colour))
            continue;
        SvTexturedVertex v[4];
        quad(v, t.x, t.y, anims[i].sx, anims[i].sy, colour);
        int ok;
        if (texture) {
            ok = SvPrimBatchAddTexturedVertices(v, 4, 4, matrix);
        } else {
            SvColouredVertex c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = {v[k].colour, v[k].x, v[k].y, v[k].z};
            ok = SvPrimBatchAddVertices(c, 4, 4, matrix);
        }
        // Stops at the first refusal, unlike Draw, which goes on with the other nodes.
        if (!ok)
            return 0;
    }
    return 1;
}

// Continues in the current packet when it has kind 3 and belongs to this sprite's texture;
// otherwise it asks for a new kind and records the texture as owner.
int SvPrimBatchAddSprite(SvSpriteObject* sprite, const SvMatrix* option, float depth) {
    if (!sprite || !SvPrimBatchIsOpen())
        return 0;
    const SvBatchPacket* p = SvPrimBatchGetPacket();
    if (!p || p->kind != 3 || p->owner != sprite->texture) {
        if (!SvPrimBatchSetKind(3))
            return 0;
        // Fetched again because p was read before the kind change and may be null or an earlier
        // packet.
        SvPrimBatchGetPacket()->owner = sprite->texture;
    }
    return sprite->AddToBatch(SvPrimBatchGetPacket(), option, depth);
}
