/*
 * Draws a rigid model whose materials are animated in a separate work block. Setup gives both
 * passes the same pointers and the address of the world matrix held here. Each frame Draw
 * refreshes that matrix, tests visibility, applies the motion to the work block and adds the group
 * to the scene; a pass then draws the work block in place of the model. The data behind the
 * description stays the caller's and must outlive the binding.
 */
#include "standard/human3d/MaterialMotionModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqMaterialMotion.h"
#include "standard/wq/wqTexture.h"

void MaterialMotionModelObject::Pass::Clear() {
    work = nullptr;
    dl = nullptr;
    textures = nullptr;
    model = nullptr;
    matrix = nullptr;
    DrawSettings::Reset();
}

void MaterialMotionModelObject::Pass::Draw() {
    BindTextures(textures);
    if (model == nullptr || matrix == nullptr) {
        return;
    }
    // The work copy of the model carries the animated materials.
    const auto* drawn = work != nullptr ? static_cast<const WqObject*>(work) : model;
    DrawSingle(drawn, matrix, paletteDraw != 0 ? dl : nullptr, extraMode);
}

MaterialMotionModelObject::MaterialMotionModelObject() {
    wqMatIdentity(&world_);
}

void MaterialMotionModelObject::Setup(const MaterialMotionModelDescription* d, int32_t passFlags,
                                      uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, passFlags);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    work_ = d->work;
    motion_ = d->motion;
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->work = d->work;
        p->dl = d->dl;
        p->textures = d->textures;
        p->model = d->model;
        p->matrix = &world_;
        p->extraMode = extraMode;
    }
}

void MaterialMotionModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    RemovePasses(group_, flags);
    Clear();
}

void MaterialMotionModelObject::Draw() {
    ComputeWorld(&world_);
    if (IsVisible(&world_) != 1) {
        return;
    }
    // Reached only by a visible object, so a hidden one keeps the materials last applied to its
    // work block.
    if (work_ != nullptr && model != nullptr && motion_ != nullptr) {
        wqMaterialMotionApply(work_, model, motion_, motionFrame);
    }
    group_.AddToScene();
}
