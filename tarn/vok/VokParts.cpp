/*
 * Keeps a tree of drawable parts and draws it depth first, a part before its children. DrawTree
 * starts the walk; drawPart refreshes the local matrix when it is marked stale, combines it and
 * the colours with what the parent hands down, calls Draw and passes the results on to the
 * children. The transform setters just store values and set the stale mark, so a change shows at
 * the next draw. Parents do not own their children, and the links between them are plain pointers
 * kept up by AddChild and Detach.
 */
#include "tarn/vok/VokParts.h"

#include <cstring>

#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokPartsManager.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr uint32_t kWhite = 0xffffffffu;

}  // namespace

uint32_t VokParts::Modulate(uint32_t a, uint32_t b) {
    // A shortcut with the same result as the loop, since 255 leaves the other factor whole.
    if (a == kWhite)
        return b;
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t x = (a >> s) & 0xff, y = (b >> s) & 0xff;
        // Adding 255 before the shift keeps full values full: 255 x 255 + 255 = 65280, shifted to
        // 255; 128 x 255 + 255 = 32895, shifted to 128; zero stays zero.
        out |= (((x * y + 255) >> 8) & 0xff) << s;
    }
    return out;
}

VokParts::VokParts(int partLayer) : layer(partLayer) {
    std::memcpy(tag, "BASE", 4);
    creator = uint32_t(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    SvMtxIdentity(&world);
    SvMtxIdentity(&local);
    for (int i = 0; i < 4; ++i)
        colours[i] = effectiveColours[i] = kWhite;
    SvVec3Zero(&position);
    SvVec3Zero(&pivot);
    VokPartsManager* m = VokPartsManager::GetInstance();
    // Without a manager the part can still be drawn, but it has id 0, cannot be found by id, and
    // its destructor skips Unregister because registered stays 0.
    if (!m) {
        YqPrintf("VokPartsManager not Exist\n");
        id = 0;
        return;
    }
    // The id has to be set before Register, which picks the bucket from it.
    id = m->NextId();
    m->Register(this);
}

VokParts::~VokParts() {
    Detach();
    // Children outlive their parent: each is cut loose and becomes the root of its own tree. The
    // next pointer is read before the links are cleared.
    for (VokParts* c = firstChild; c;) {
        VokParts* next = c->nextSibling;
        c->parent = nullptr;
        c->prevSibling = c->nextSibling = nullptr;
        c = next;
    }
    firstChild = nullptr;
    // The manager's destructor clears registered, so a part that outlives it does not ask a later
    // manager to remove it.
    if (registered)
        if (VokPartsManager* m = VokPartsManager::GetInstance())
            m->Unregister(this);
    std::memcpy(tag, "DEAD", 4);
}

void VokParts::GetAttachTransform(int, VokAttachRecord* out) {
    SvMtxIdentity(&out->matrix);
    out->colour = kWhite;
    out->hidden = 0;
}

// The base has no attach points, so a child that names one is drawn like an ordinary child.
int VokParts::FindAttachPoint(uint32_t) {
    return -1;
}

void VokParts::UpdateLocalMatrix() {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxTranslate(&m, &m, &position);
    // The pivot is added here and taken off again after rotation and scale; with unit scale and no
    // rotation the two moves cancel and only the position remains.
    SvMtxTranslate(&m, &m, &pivot);
    if (rotation[2] != 0) {
        SvMtxRotateZ(&m, &m, rotation[2]);
        SvMtxRotateY(&m, &m, rotation[1]);
        SvMtxRotateX(&m, &m, rotation[0]);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] *= scale[r];
    SvVector back;
    SvVec3Set(&back, -pivot.x, -pivot.y, -pivot.z);
    SvMtxTranslate(&m, &m, &back);
    local = m;
}

void VokParts::AddChild(VokParts* child) {
    if (!child || child == this)
        return;
    // Detaching first means that adding a child already in this list moves it to the end, where it
    // is drawn last.
    child->Detach();
    child->parent = this;
    if (!firstChild) {
        firstChild = child;
        return;
    }
    VokParts* last = firstChild;
    while (last->nextSibling)
        last = last->nextSibling;
    last->nextSibling = child;
    child->prevSibling = last;
}

void VokParts::Detach() {
    // The first child has no previous sibling, so the parent's head pointer must be moved on
    // separately. With all three links cleared, a second call changes nothing.
    if (parent && parent->firstChild == this)
        parent->firstChild = nextSibling;
    if (prevSibling)
        prevSibling->nextSibling = nextSibling;
    if (nextSibling)
        nextSibling->prevSibling = prevSibling;
    parent = prevSibling = nextSibling = nullptr;
}

void VokParts::SetPosition(float x, float y, float z) {
    SvVec3Set(&position, x, y, z);
    flags |= kLocalDirty;
}

void VokParts::SetPivot(float x, float y, float z) {
    SvVec3Set(&pivot, x, y, z);
    flags |= kLocalDirty;
}

void VokParts::SetScale(float x, float y, float z) {
    scale[0] = x;
    scale[1] = y;
    scale[2] = z;
    flags |= kLocalDirty;
}

void VokParts::SetRotation(int32_t x, int32_t y, int32_t z) {
    rotation[0] = x;
    rotation[1] = y;
    rotation[2] = z;
    flags |= kLocalDirty;
}

// No stale mark is needed, because drawPart works out the effective colours anew each time.
void VokParts::SetColour(uint32_t colour) {
    for (uint32_t& c : colours)
        c = colour;
}

void VokParts::SetVisible(bool on) {
    flags = on ? flags | kVisible : flags & ~kVisible;
}

void VokParts::DrawTree(VokParts* root) {
    if (!root)
        return;
    const uint32_t white[4] = {kWhite, kWhite, kWhite, kWhite};
    VokGfxPushMatrix();
    // The null matrix makes the root use its own local matrix and colours unmodified.
    root->drawPart(true, nullptr, white, 3);
    VokGfxPopMatrix();
}

void VokParts::drawPart(bool visible, const SvMatrix* parentMatrix, const uint32_t* parentColours,
                        int inheritedBlend) {
    // A hidden part hides its whole subtree, yet the walk goes on without Draw, so matrices and
    // effective colours stay current.
    visible = visible && (flags & kVisible);
    if (flags & kApplyBlend) {
        VokGfxPushAttr();
        VokGfxSetAttrBlendMode(blendMode);
    }
    if (flags & kApplyPriority) {
        savedPriority = VokGfxGetRenderPriority();
        VokGfxSetRenderPriority(priority);
    }
    if (flags & kLocalDirty) {
        UpdateLocalMatrix();
        flags &= ~kLocalDirty;
    }
    // Without kInherit the part ignores the transform and colours handed down, but visibility and
    // blend mode still come through.
    if (parentMatrix && (flags & kInherit)) {
        SvMtxMultiply(&world, &local, parentMatrix);
        for (int i = 0; i < 4; ++i)
            effectiveColours[i] = Modulate(parentColours[i], colours[i]);
    } else {
        world = local;
        for (int i = 0; i < 4; ++i)
            effectiveColours[i] = colours[i];
    }
    effectiveBlendMode = (flags & kApplyBlend) ? blendMode : inheritedBlend;

    if (visible) {
        if (batched) {
            // The shift by -1 in z goes into a copy, so children and attach points still build on
            // the unshifted world matrix.
            SvMatrix moved = world;
            SvVector back;
            SvVec3Set(&back, 0.0f, 0.0f, -1.0f);
            SvMtxTranslateInPlace(&moved, &back);
            VokGfxSetMatrix(&moved);
            VokGfxBatchBegin(layer);
            Draw();
            VokGfxBatchEnd();
        } else {
            VokGfxSetMatrix(&world);
            Draw();
        }
        // Set again because the batch used the shifted copy and Draw may have left another matrix.
        VokGfxSetMatrix(&world);
    }

    // Attach records of the children that name a point of this part.
    int attached = 0;
    for (VokParts* c = firstChild; c; c = c->nextSibling) {
        if (c->attachName) {
            // Looked up at each draw; an unknown name gives a negative index and the child falls
            // back to plain parent drawing.
            c->attachIndex = FindAttachPoint(c->attachName);
        }
        if (c->attachName && c->attachIndex >= 0)
            ++attached;
    }
    VokAttachRecord* records = nullptr;
    if (attached) {
        records = static_cast<VokAttachRecord*>(
            YqAllocAlign(uint32_t(sizeof(VokAttachRecord)) * uint32_t(attached), 16));
        if (records) {
            int k = 0;
            for (VokParts* c = firstChild; c; c = c->nextSibling)
                if (c->attachName && c->attachIndex >= 0)
                    GetAttachTransform(c->attachIndex, &records[k++]);
        }
    }

    // Records were filled in sibling order under the same test, so counting again finds the right
    // one: with children attached, plain, attached, the records used are 0 and 1. Names, indexes
    // and the order of children must not change in between.
    int k = 0;
    for (VokParts* c = firstChild; c;) {
        // Taken before the child draws, so a child that detaches itself in Draw does not end the
        // walk early.
        VokParts* next = c->nextSibling;
        if (c->attachName && c->attachIndex >= 0) {
            const VokAttachRecord* r = records ? &records[k] : nullptr;
            ++k;
            // Without its record (no memory for the block) an attached child is not drawn.
            if (r && !r->hidden) {
                SvMatrix m;
                // The point's matrix combined with this part's world matrix stands in for the
                // parent matrix of the child.
                SvMtxMultiply(&m, &r->matrix, &world);
                uint32_t cols[4];
                for (int i = 0; i < 4; ++i)
                    cols[i] = r->colour == kWhite ? effectiveColours[i]
                                                  : Modulate(r->colour, effectiveColours[i]);
                c->drawPart(visible, &m, cols, effectiveBlendMode);
            }
        } else {
            c->drawPart(visible, &world, effectiveColours, effectiveBlendMode);
        }
        c = next;
    }
    if (records)
        YqFree(records);

    // Undone in reverse order: the priority returns while the pushed attributes are still current,
    // then they are popped. The flags are read again here, so Draw must leave these two bits
    // alone.
    if (flags & kApplyPriority)
        VokGfxSetRenderPriority(savedPriority);
    if (flags & kApplyBlend)
        VokGfxPopAttr();
}
