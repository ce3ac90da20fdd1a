/*
 * Draws a posed model in two stages. Draw computes the world matrix, turns the poses into palette
 * matrices and adds the group to the scene; the opaque and translucent passes then draw from that
 * palette in their own Draw. Setup links the passes and Release unlinks them. The buffers named in
 * the description are held by pointer and have to outlive the object's use.
 */
#include "standard/human3d/PoseModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"

void PoseModelObject::Pass::Clear() {
    model = nullptr;
    dl = nullptr;
    textures = nullptr;
    palette = nullptr;
    DrawSettings::Reset();
}

void PoseModelObject::Pass::Draw() {
    BindTextures(textures);
    // A pass linked before its owner bound a model or palette draws nothing.
    if (model == nullptr || palette == nullptr) {
        return;
    }
    DrawPalette(model, palette, paletteDraw != 0 ? dl : nullptr, extraMode);
}

void PoseModelObject::Setup(const PoseModelDescription* d, int32_t passFlags, uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, 0);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    palette_ = d->palette;
    poses_ = d->poses;
    poseFlags_ = passFlags;
    // Release passes the same flags to RemovePasses, which is why they are stored.
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->model = d->model;
        p->dl = d->dl;
        p->textures = d->textures;
        // The passes share the palette memory that Draw fills, so new matrices reach them without
        // a copy.
        p->palette = d->palette;
        p->extraMode = extraMode;
    }
}

void PoseModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    RemovePasses(group_, poseFlags_);
    Clear();
}

void PoseModelObject::EvaluateRestPoses() {
    if (model != nullptr && poses_ != nullptr) {
        wqDrawNodeRestPoseAll(poses_, model);
    }
}

void PoseModelObject::Draw() {
    WqMatrix world;
    ComputeWorld(&world);
    // An invisible object leaves its poses and palette as they were.
    if (IsVisible(&world) != 1) {
        return;
    }
    // With the switch set, the owner has to fill the poses before this call; otherwise the rest
    // poses overwrite whatever is there.
    if (externalPose == 0) {
        EvaluateRestPoses();
    }
    if (model != nullptr && palette_ != nullptr && poses_ != nullptr) {
        wqMatrixStack* stack = ModelWorldStack();
        wqMatStackPush(stack, nullptr);
        wqDrawNodeBuildPalette(palette_, model, poses_, &world, stack);
        wqMatStackPop(stack);
    }
    group_.AddToScene();
}
