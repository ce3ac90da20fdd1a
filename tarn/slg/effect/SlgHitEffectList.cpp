/*
 * Keeps the running effects in a singly linked list, newest first, where each entry owns its
 * effect until Update, Stop, or Clear deletes it. Create hands out the handle by which the other
 * calls find an effect, or -1 when nothing was made. Draw lets the effects fill locked vertex
 * buffers through lists_ and afterwards submits the filled ones with the blend and entry from
 * kLists, so one index stands for the same list in lists_, buffers_ and kLists.
 */
#include "tarn/slg/effect/SlgHitEffectList.h"

#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/slg/effect/SlgSpriteEffect.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"

namespace {

struct QuadListMode {
    int32_t capacity, blend, entry;
};
constexpr QuadListMode kLists[SlgHitEffectList::kQuadLists] = {
    {48, 3, 1},  {48, 4, 17}, {96, 4, 2}, {48, 4, 8}, {48, 4, 9},
    {48, 4, 16}, {48, 4, 8},  {48, 4, 8}, {48, 4, 8},
};

}  // namespace

SlgHitEffectList::SlgHitEffectList() {
    for (int i = 0; i < kQuadLists; ++i) {
        lists_[i].capacity = kLists[i].capacity;
        buffers_[i] = SlgMakeVertexBuffer(uint32_t(kLists[i].capacity));
    }
}

SlgHitEffectList::~SlgHitEffectList() {
    Clear();
    for (SvVertexBuffer*& b : buffers_) {
        SlgReleaseObject(b);
        b = nullptr;
    }
}

void SlgHitEffectList::BindResource(KdContainer* resource) {
    if (resource)
        resource_ = resource;
    // Unbinding leaves the old resource_ in place, so bound_ decides whether Create may use it.
    // Running effects are not handed the new texture and model, while Draw switches to the new
    // texture_ at once.
    bound_ = resource != nullptr;
    texture_ = resource ? SlgSoftEffectTexture(resource) : nullptr;
    hitModel_ = resource ? SlgSoftEffectModel(resource, 4) : nullptr;
}

int32_t SlgHitEffectList::Create(int32_t kind, const HitEffectRequest* request) {
    SlgDesignedEffects& designed = SlgGetDesignedEffects();
    if (!designed.Exists())
        return -1;
    // The composed kinds build their models from the file: refused until it is bound.
    if (SlgIsComposedHitKind(kind) && !bound_)
        return -1;
    SlgSpriteEffect* effect = SlgMakeHitEffect(kind, request);
    if (!effect)
        return -1;
    void* p = FrAlloc(sizeof(Entry));
    if (!p) {
        delete effect;
        return -1;
    }
    // The handle is taken only when both effect and entry exist, so a failed Create uses none up.
    const int32_t handle = designed.NewHandle();
    effect->SetResources(texture_, hitModel_);
    effect->LoadModels(bound_ ? resource_ : nullptr);
    head_ = new (p) Entry{handle, effect, head_};
    return handle;
}

void SlgHitEffectList::Update(float dt) {
    Entry* prev = nullptr;
    for (Entry* e = head_; e;) {
        Entry* next = e->next;
        // A false Step ends the effect. prev stays put on a removal: with A, B, C and B finished,
        // A is linked to C and remains prev.
        if (!e->effect->Step(dt)) {
            (prev ? prev->next : head_) = next;
            delete e->effect;
            FrFree(e);
        } else {
            prev = e;
        }
        e = next;
    }
}

void SlgHitEffectList::Draw() {
    if (!head_)
        return;
    SvVector eye, up;
    SlgEffectEyeAndUp(&eye, &up);
    for (int i = 0; i < kQuadLists; ++i) {
        lists_[i].vertices = SlgLockVertices(buffers_[i]);
        lists_[i].count = 0;
    }
    for (Entry* e = head_; e; e = e->next) {
        e->effect->DrawModel();
        e->effect->Draw();
        e->effect->BuildSprites(lists_, &eye, &up);
    }
    for (int i = 0; i < kQuadLists; ++i) {
        SlgUnlockVertices(buffers_[i]);
        // The pointer is dropped with the lock. All the buffers are unlocked before Begin, so the
        // early return below leaves none locked.
        lists_[i].vertices = nullptr;
    }
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (!batch.Begin(1))
        return;
    for (int i = 0; i < kQuadLists; ++i)
        if (lists_[i].count > 0)
            batch.DrawList(buffers_[i], lists_[i].count, kLists[i].blend, texture_,
                           kLists[i].entry);
    batch.End();
}

SlgSpriteEffect* SlgHitEffectList::Find(int32_t handle) const {
    for (Entry* e = head_; e; e = e->next)
        if (e->handle == handle)
            return e->effect;
    return nullptr;
}

int SlgHitEffectList::Stop(int32_t handle) {
    Entry* prev = nullptr;
    for (Entry* e = head_; e; prev = e, e = e->next)
        if (e->handle == handle) {
            (prev ? prev->next : head_) = e->next;
            delete e->effect;
            FrFree(e);
            return 1;
        }
    return 0;
}

int SlgHitEffectList::Contains(int32_t handle) const {
    // -1 is what Create returns on failure, so it is answered without a search.
    return handle != -1 && Find(handle) ? 1 : 0;
}

int SlgHitEffectList::SetPosition(int32_t handle, const SvVector* v) {
    SlgSpriteEffect* effect = v ? Find(handle) : nullptr;
    if (!effect)
        return 0;
    effect->SetPosition(v);
    return 1;
}

int SlgHitEffectList::SetDirection(int32_t handle, const SvVector* v) {
    SlgSpriteEffect* effect = v ? Find(handle) : nullptr;
    if (!effect)
        return 0;
    effect->SetDirection(v);
    return 1;
}

int SlgHitEffectList::Count() const {
    return SlgCountLinked(head_);
}

void SlgHitEffectList::Clear() {
    while (head_) {
        // next is read before the entry is freed. Buffers and the bound resource stay, so Create
        // can be used again afterwards.
        Entry* next = head_->next;
        delete head_->effect;
        FrFree(head_);
        head_ = next;
    }
}
