/*
 * Keeps talk items in a tree and resolves colour, tone and placement through it. A link is held
 * twice: the parent's slot array stores the child's id, and the child's state points at the
 * parent's state, so linking and deleting must keep both sides in step. UpdateTree is the frame
 * walk: it settles dirty colour and tone, calls the kind's Update, requests a draw and then visits
 * the children. BuildWorldMatrix works the other way, from the item up its parent pointers.
 */
#include "tarn/script/talk/BmTalkItem.h"

#include <cstring>
#include <new>

#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Ids are one byte and 0 marks a free slot, so 255 slots can hold every possible id once.
constexpr int32_t kMaxChildSlots = 255;
// The palette format of 32-bit entries.
constexpr uint32_t kClutFormat8888 = 2;

// Cuts a toned value to a byte. A negative value is raised by 255 once before the clamp, so a gain
// of -1 inverts a channel: -100 gives 155, while -300 gives 0 and 300 gives 255.
int32_t toneChannel(float v) {
    int32_t c = int32_t(v);
    if (c < 0)
        c += 255;
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

}  // namespace

// With a growth of 0 there is no list and none can be made later. If the allocation fails, the
// capacity stays 0 but the growth is kept, so the first AddChild tries again.
BmTalkItem::BmTalkItem(int32_t growth) : tag_(YqMakeTag("BASE")) {
    if (growth < 0) {
        YqPrintTagged(&tag_, "[%s]!failed! array size is minus", "Init");
    } else {
        growth_ = growth;
        if (growth > 0) {
            children_ = static_cast<uint8_t*>(YqAlloc(uint32_t(growth)));
            if (!children_)
                YqPrintTagged(&tag_, "[%s]!failed! malloc returend NULL", "Init");
            else {
                std::memset(children_, 0, size_t(growth));
                capacity_ = growth;
            }
        }
    }
    tag_ = YqMakeTag("TITE");
}

BmTalkItem::~BmTalkItem() {
    ReleaseChildren();
    ReleaseToning();
    tag_ = kYqTagDead;
}

void BmTalkItem::SetTag(const char (&tag)[5]) {
    tag_ = YqMakeTag(tag);
}

// Changes only the child's side of the new link; AddChild writes the slot in the new parent. The
// old parent's slots are cleared here, and id 0 just unlinks. If the new parent is not found, the
// item is left without a parent.
int BmTalkItem::SetParent(uint8_t parentId) {
    BmTalkItemManager* manager = BmTalkItemManager::Instance();
    BmTalkItemState* old = state_.parent;
    if (old && old->id == parentId)
        return 1;
    if (old && manager) {
        if (BmTalkItem* p = manager->FindQuiet(old->id))
            for (int32_t i = 0; i < p->capacity_; ++i)
                if (p->children_[i] == state_.id)
                    p->children_[i] = 0;
    }
    state_.parent = nullptr;
    // Inherited values depend on the parent, so a new link or an unlink makes all three stale.
    state_.matrixDirty = state_.colourDirty = state_.toneDirty = 1;
    if (parentId == 0)
        return 1;
    if (!manager)
        return 0;
    BmTalkItem* parent = manager->SearchItem(parentId);
    if (!parent)
        return 0;
    state_.parent = &parent->state_;
    return 1;
}

// Grows the list by one step and returns the first new slot, which is the old capacity: 16 slots
// with a step of 16 become 32 and the result is 16. From 240 the next step would be 256, which is
// refused. On failure the old list stays intact.
int32_t BmTalkItem::reallocateChildren() {
    if (growth_ < 1) {
        YqPrintTagged(&tag_, "[%s]!failed! array size is under 0", "_reallocateChildren");
        return -1;
    }
    const int32_t grown = capacity_ + growth_;
    if (grown > kMaxChildSlots) {
        YqPrintTagged(&tag_, "[%s]!failed! array size is over", "_reallocateChildren");
        return -1;
    }
    auto* list = static_cast<uint8_t*>(YqAlloc(uint32_t(grown)));
    if (!list) {
        YqPrintTagged(&tag_, "[%s]!failed! malloc returend NULL", "_reallocateChildren");
        return -1;
    }
    std::memset(list, 0, size_t(grown));
    if (children_) {
        std::memcpy(list, children_, size_t(capacity_));
        YqFree(children_);
    }
    children_ = list;
    capacity_ = grown;
    return grown - growth_;
}

int BmTalkItem::AddChild(uint8_t childId) {
    BmTalkItemManager* manager = BmTalkItemManager::Instance();
    BmTalkItem* child = manager ? manager->SearchItem(childId) : nullptr;
    if (!child || child == this)
        return 0;
    int32_t slot = -1;
    // The search starts at the last slot used and wraps round. With a capacity of 0 the loop body
    // is not entered, so the modulo never divides by zero.
    for (int32_t k = 0; k < capacity_ && slot < 0; ++k) {
        const int32_t i = (lastSlot_ + k) % capacity_;
        if (children_[i] == 0)
            slot = i;
    }
    if (slot < 0)
        slot = reallocateChildren();
    if (slot < 0)
        return 0;
    // The link is made before the slot is written, so a failed link leaves no id behind in this
    // list.
    if (!child->SetParent(state_.id))
        return 0;
    children_[slot] = childId;
    lastSlot_ = slot;
    return 1;
}

int BmTalkItem::DeleteChild(uint8_t childId) {
    // Slot value 0 means free, so a request for id 0 must not match one.
    for (int32_t i = 0; i < capacity_; ++i)
        if (childId != 0 && children_[i] == childId) {
            children_[i] = 0;
            if (BmTalkItemManager* manager = BmTalkItemManager::Instance()) {
                if (BmTalkItem* child = manager->FindQuiet(childId))
                    child->state_.parent = nullptr;  // this list no longer holds it
                manager->DeleteItem(childId);
            }
            return 1;
        }
    YqPrintTagged(&tag_, "[%s]!failed! item is not found", "DeleteChild");
    return 0;
}

// Takes the item out of its own parent's list, then deletes its children. The growth step
// survives, so a later AddChild can build a new list.
void BmTalkItem::ReleaseChildren() {
    SetParent(0);
    BmTalkItemManager* manager = BmTalkItemManager::Instance();
    for (int32_t i = 0; i < capacity_; ++i) {
        const uint8_t id = children_[i];
        // The slot is emptied and the child's parent pointer cut before the delete, so the child's
        // own ReleaseChildren does not come back to search this list.
        children_[i] = 0;
        if (id && manager) {
            if (BmTalkItem* child = manager->FindQuiet(id))
                child->state_.parent = nullptr;
            manager->DeleteItem(id);
        }
    }
    if (children_)
        YqFree(children_);
    children_ = nullptr;
    capacity_ = 0;
}

// A null parent marks the root of a walk. The result is 1 if this item or one below it asked for a
// draw.
int BmTalkItem::UpdateTree(BmTalkItemState* parent) {
    BmTalkItemManager* manager = BmTalkItemManager::Instance();
    if (!manager || !(flags_ & kSetUp))
        return 0;
    if (parent && parent->matrixDirty)
        state_.matrixDirty = 1;
    if (state_.colourDirty || (parent && parent->colourDirty)) {
        state_.finalColour =
            parent ? BmTalkMulColour(state_.colour, parent->finalColour) : state_.colour;
        // Set also when only the parent changed, so that the children visited below recompute
        // theirs.
        state_.colourDirty = 1;
    }
    if (state_.toneDirty || (parent && parent->toneDirty)) {
        state_.finalTone = state_.tone;
        // Element 3 is the share of the other two channels mixed in, neutral at 0, so it adds; the
        // rest are gains, neutral at 1, and multiply. Gains of 0.5 and 0.5 give 0.25, shares of
        // 0.1 and 0.2 give 0.3.
        if (parent)
            for (int i = 0; i < 7; ++i)
                state_.finalTone.v[i] = i == 3 ? state_.tone.v[i] + parent->finalTone.v[i]
                                               : state_.tone.v[i] * parent->finalTone.v[i];
        state_.toneDirty = 1;
    }
    if (state_.colourDirty)
        SetColor(state_.finalColour);
    // Tests the item's own colour, not the resolved one. Leaving here skips the whole subtree and
    // keeps the dirty flags set, so the change still reaches the children once the channel is
    // above 0.
    if (BmTalkChannel(state_.colour, 3) == 0)
        return 0;
    int result = 0;
    if (Update()) {
        manager->RequestDraw(state_.id);
        result = 1;
    }
    // Read after Update because Update may set or clear this flag.
    if (!(flags_ & kHidden)) {
        for (int32_t i = 0; i < capacity_; ++i) {
            const uint8_t id = children_[i];
            if (!id)
                continue;
            BmTalkItem* child = manager->FindQuiet(id);
            if (!child || (child->flags_ & kFinished)) {
                // Deleting only empties a slot and never shifts the others, so the loop index
                // stays valid.
                DeleteChild(id);
                continue;
            }
            result |= child->UpdateTree(&state_);
        }
    }
    // Cleared last, since Update and the children read them. The matrix flag is left for
    // BuildWorldMatrix.
    state_.colourDirty = 0;
    state_.toneDirty = 0;
    return result;
}

// Ancestors' translations are added as they are, neither scaled nor turned by the ancestors. Depth
// is the item's own z alone.
void BmTalkItem::BuildWorldMatrix() {
    SvVector t{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector s{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t r[3] = {};
    for (const BmTalkItemState* b = &state_; b; b = b->parent) {
        t.x += b->translate.x;
        t.y += b->translate.y;
        s.x *= b->scale.x;
        s.y *= b->scale.y;
        s.z *= b->scale.z;
        for (int i = 0; i < 3; ++i)
            r[i] += b->rotate[i];
    }
    SvMatrix m;
    SvMtxIdentity(&m);
    // The sum is cut to whole units, not each part: 10.6 and 0.6 give 11.
    const SvVector place{float(int32_t(t.x)), float(int32_t(t.y)), state_.translate.z, 1.0f};
    SvMtxTranslateInPlace(&m, &place);
    SvMtxRotateZ(&m, &m, r[2]);
    SvMtxRotateY(&m, &m, r[1]);
    SvMtxRotateX(&m, &m, r[0]);
    for (int c = 0; c < 4; ++c) {
        m.m[0][c] *= s.x;
        m.m[1][c] *= s.y;
        m.m[2][c] *= s.z;
    }
    // Applied last, in the item's own space, so it turns and scales about its pivot: with pivot
    // (16, 16) and place (100, 50), local point (16, 16) lands on (100, 50).
    const SvVector back{-state_.pivot.x, -state_.pivot.y, -state_.pivot.z, 1.0f};
    SvMtxTranslateInPlace(&m, &back);
    state_.world = m;
    state_.matrixDirty = 0;
}

// Reads the untouched source each time, so repeated tones do not build up. Bytes 100, 50, 20 with
// unit gains and a share of 0.5 give 135, 110, 95; the fourth byte is copied.
void BmTalkItem::ApplyToneToClut(const uint8_t* source, uint8_t* copy, uint32_t count,
                                 const BmTalkTone& tone) {
    const float* g = tone.v;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* s = source + 4 * i;
        uint8_t* d = copy + 4 * i;
        const float R = float(s[0]) * g[0];
        const float G = float(s[1]) * g[1];
        const float B = float(s[2]) * g[2];
        d[0] = uint8_t(toneChannel((R + (G + B) * g[3]) * g[4]));
        d[1] = uint8_t(toneChannel((G + (B + R) * g[3]) * g[5]));
        d[2] = uint8_t(toneChannel((B + (G + R) * g[3]) * g[6]));
        d[3] = s[3];
    }
}

// Must run while the tone flag is still set, that is from Update during the walk.
void BmTalkItem::UpdateToning(SvTexture* texture, int32_t entry) {
    if (!state_.toneDirty || !texture || entry < 0 || entry >= texture->count)
        return;
    if (toned_ && toned_ != texture)
        ReleaseToning();
    const SvClutImage* source = texture->units && texture->units[entry]
                                    ? &texture->units[entry]->clut
                                    : texture->cluts[entry];
    if (!source || source->desc.bits != 32 || !source->desc.data)
        return;  // only 32-bit palettes are toned
    const uint32_t count = source->desc.count;
    if (!palette_) {
        // No copy is made for a neutral tone, but once one exists a neutral tone is written too,
        // which brings the source colours back.
        if (BmTalkToneIsIdentity(state_.finalTone))
            return;
        palette_ =
            new (std::nothrow) SvClutSurface(kClutFormat8888, count, source->desc.data.get());
        if (!palette_ || palette_->IsFailed() || !palette_->unit) {
            if (palette_)
                palette_->Release();
            palette_ = nullptr;
            return;
        }
        toned_ = texture;
        SvTextureSetEntryClutSurface(texture, entry, palette_);
    }
    uint32_t n = 0;
    auto* out = static_cast<uint8_t*>(palette_->unit->Lock(&n, 0));
    if (!out)
        return;
    ApplyToneToClut(source->desc.data.get(), out, n < count ? n : count, state_.finalTone);
    palette_->unit->Unlock();
}

// The texture drops the palette before the reference is released. The texture must therefore still
// be alive, so a derived destructor calls this before releasing it; a second call does nothing.
void BmTalkItem::ReleaseToning() {
    if (toned_)
        SvTextureSetClutSurface(toned_, nullptr);
    toned_ = nullptr;
    if (palette_)
        palette_->Release();
    palette_ = nullptr;
}
