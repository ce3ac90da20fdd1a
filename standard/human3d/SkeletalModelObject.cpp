/*
 * Poses a model and queues it for drawing. Setup hands one description to the base, the motion
 * player and both passes; Draw tests visibility, evaluates the motion, turns the poses into
 * palette matrices and adds the passes to the scene. The passes read that same palette when they
 * draw, so it must stay valid after Draw returns.
 */
#include "standard/human3d/SkeletalModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"

void SkeletalModelObject::Pass::Clear() {
    model = nullptr;
    dl = nullptr;
    textures = nullptr;
    palette = nullptr;
    DrawSettings::Reset();
}

void SkeletalModelObject::Pass::Draw() {
    BindTextures(textures);
    if (model == nullptr || palette == nullptr) {
        Apply();
        Restore();
        return;
    }
    DrawPalette(model, palette, paletteDraw != 0 ? dl : nullptr, extraMode);
}

void SkeletalModelObject::Setup(const SkeletalModelDescription* d, int32_t passFlags,
                                uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, passFlags);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    palette_ = d->palette;
    const MotionPlayerSetup s = {d->model, d->poses, d->motion, 0, d->blendPoses};
    player.Setup(&s);
    player.mode = 0;
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->model = d->model;
        p->dl = d->dl;
        p->textures = d->textures;
        p->palette = d->palette;
        p->extraMode = extraMode;
    }
}

void SkeletalModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    // RemovePasses is given the flags the passes were added with, so it runs before the base state
    // is cleared.
    RemovePasses(group_, flags);
    Clear();
    player.Reset();
    player.mode = 0;
}

void SkeletalModelObject::EvaluateMotion() {
    player.Apply();
    if (blend != 0) {
        player.Blend();
    }
}

void SkeletalModelObject::Draw() {
    WqMatrix world;
    ComputeWorld(&world);
    // Set ahead of IsVisible so that the test has the current motion and frame.
    visibilityArgument = player.motion;
    visibilityFrame = player.time;
    if (IsVisible(&world) != 1) {
        return;
    }
    // With an external pose the poses are used as they stand, and the player does not overwrite
    // them.
    if (externalPose == 0) {
        EvaluateMotion();
    }
    if (model != nullptr && palette_ != nullptr && player.poses != nullptr) {
        wqMatrixStack* stack = ModelWorldStack();
        wqMatStackPush(stack, nullptr);
        wqNodeBuildPalette(palette_, reinterpret_cast<const WqNodeSet*>(model), player.poses,
                           &world, stack);
        wqMatStackPop(stack);
    }
    group_.AddToScene();
}
