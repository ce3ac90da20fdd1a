/*
 * Animates a model by a node motion and a material motion and queues its two passes for drawing.
 * Setup hands the caller's buffers to the object and its passes; Draw refreshes the work block and
 * palette and adds the group to the scene, and each pass later draws from those same buffers. The
 * buffers must therefore stay valid until the passes have drawn.
 */
#include "standard/human3d/NodeMotionModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqMaterialMotion.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr float kModelScale = 0.02f;

}  // namespace

void NodeMotionModelObject::Pass::Clear() {
    work = nullptr;
    textures = nullptr;
    palette = nullptr;
    DrawSettings::Reset();
}

void NodeMotionModelObject::Pass::Draw() {
    BindTextures(textures);
    // A pass linked before its owner bound a work block or palette draws nothing.
    if (work == nullptr || palette == nullptr) {
        return;
    }
    // The work block is drawn rather than the source model, so the material motion's changes show.
    DrawPalette(static_cast<const WqObject*>(work), palette, nullptr, extraMode);
}

void NodeMotionModelObject::Setup(const NodeMotionModelDescription* d, int32_t passFlags,
                                  uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, passFlags);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    work_ = d->work;
    palette_ = d->palette;
    poses_ = d->poses;
    materialMotion_ = d->materialMotion;
    // One motion serves both visibility test 2, at visibilityFrame, and the sampling in Draw, at
    // motionFrame.
    visibilityArgument = d->nodeMotion;
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->work = d->work;
        p->textures = d->textures;
        p->palette = d->palette;
        p->extraMode = extraMode;
    }
}

void NodeMotionModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    // RemovePasses needs the pass pointers and the flags, so Clear, which resets both, must come
    // last.
    SetPasses(&opaque_, &translucent_);
    RemovePasses(group_, flags);
    Clear();
}

void NodeMotionModelObject::Draw() {
    WqMatrix world;
    if (localMatrix != nullptr) {
        wqMatMultiply(&world, ModelStackTop(), localMatrix);
    } else {
        wqMatCopy(&world, ModelStackTop());
    }
    if (scaleDown != 0) {
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                // Replaces rotation and scale by 0.02 on the diagonal and leaves the translation:
                // a point 50 units out lands 1 unit from the model's position.
                world.m[4 * c + r] = c == r ? kModelScale : 0.0f;
            }
        }
    }
    // A hidden model is neither sampled nor queued, so its poses and palette keep their last
    // contents.
    if (IsVisible(&world) != 1) {
        return;
    }
    if (work_ != nullptr && model != nullptr && materialMotion_ != nullptr) {
        wqMaterialMotionApply(work_, model, materialMotion_, motionFrame);
    }
    if (model != nullptr && visibilityArgument != nullptr && poses_ != nullptr &&
        palette_ != nullptr) {
        const auto* set = reinterpret_cast<const WqNodeSet*>(model);
        wqMotionSampleAll(poses_, set, visibilityArgument, motionFrame);
        wqMatrixStack* stack = ModelWorldStack();
        // The push protects the caller's stack top while the palette is built.
        wqMatStackPush(stack, nullptr);
        wqNodeBuildPalette(palette_, set, poses_, &world, stack);
        wqMatStackPop(stack);
    }
    group_.AddToScene();
}
