/*
 * Draws one model at several places: Draw combines the instance matrices with the model stack,
 * packs the visible ones at the front of a shared array, and adds an opaque and a translucent pass
 * to the scene with that count. Setup must come first, as it ties both passes to the array inside
 * the object, which therefore has to stay where it is in memory until Release.
 */
#include "standard/human3d/InstancedModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"

void InstancedModelObject::Pass::Clear() {
    model = nullptr;
    dl = nullptr;
    textures = nullptr;
    for (const WqMatrix*& m : matrices) {
        m = nullptr;
    }
    drawCount = 0;
    DrawSettings::Reset();
}

void InstancedModelObject::Pass::Draw() {
    if (textures != nullptr) {
        wqSetTextureTable(static_cast<const WqTextureTable*>(textures));
    }
    if (model == nullptr) {
        return;
    }
    // Every matrix pointer must be set, even those past drawCount. Returning here, ahead of Apply,
    // leaves nothing to Restore.
    for (const WqMatrix* m : matrices) {
        if (m == nullptr) {
            return;
        }
    }
    const uint32_t mode = extraMode | Apply();
    // Rigid meshes only: pass bits with 0x100.
    const uint32_t mask = IsOpaque() ? 0x105u : 0x102u;
    if (paletteDraw != 0 && dl != nullptr) {
        wqDrawDlObjectInstanceList(dl, matrices, nullptr, PassCode(), mode, drawCount, 0);
    } else if (mode != 0) {
        wqDrawObjectInstances(model, matrices, nullptr, mask, mode, drawCount, 0);
    } else {
        wqDrawObjectInstancesPlain(model, matrices, nullptr, mask, mode, drawCount, 0);
    }
    Restore();
}

InstancedModelObject::InstancedModelObject() {
    for (WqMatrix& m : worlds_) {
        wqMatIdentity(&m);
    }
}

void InstancedModelObject::Setup(const InstancedModelDescription* d, int32_t passFlags,
                                 uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, passFlags);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    SetInstanceCount(d->count);
    // The local matrices are kept by pointer, so the caller's must outlive the binding. The loop
    // reads count_, which is why the count is set first; slots past it are emptied.
    for (int32_t i = 0; i < kInstances; ++i) {
        locals_[i] = i < count_ ? d->locals[i] : nullptr;
    }
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->model = d->model;
        p->dl = d->dl;
        p->textures = d->textures;
        for (int32_t i = 0; i < kInstances; ++i) {
            p->matrices[i] = &worlds_[i];
        }
        p->drawCount = kInstances;
        p->extraMode = extraMode;
    }
}

void InstancedModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    RemovePasses(group_, flags);
    Clear();
}

void InstancedModelObject::Draw() {
    WqMatrix base;
    if (localMatrix != nullptr) {
        wqMatMultiply(&base, ModelStackTop(), localMatrix);
    } else {
        wqMatCopy(&base, ModelStackTop());
    }
    int32_t visible = 0;
    // A hidden instance doesn't advance visible, so the next one overwrites its matrix: with the
    // second of four hidden, worlds_ 0 to 2 hold instances 0, 2 and 3.
    for (int32_t i = 0; i < count_ && visible < kInstances; ++i) {
        if (locals_[i] != nullptr) {
            wqMatMultiply(&worlds_[visible], &base, locals_[i]);
        } else {
            wqMatCopy(&worlds_[visible], &base);
        }
        if (IsVisible(&worlds_[visible]) == 1) {
            ++visible;
        }
    }
    if (visible >= 1) {
        opaque_.drawCount = visible;
        translucent_.drawCount = visible;
        group_.AddToScene();
    }
}
