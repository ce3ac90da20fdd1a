/*
 * Plays one motion of a sprite as a talk item. Setup takes the sprite and its texture either from
 * two separate resources or from a single model set, and binds them into a sprite object with a
 * checked scene and motion. Update then moves the frame on by the system's frame interval, and
 * Draw renders the object with the item's world matrix.
 */
#include "tarn/script/talk/BmTalkItemSprite.h"

#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

BmTalkItemSprite::BmTalkItemSprite() : BmTalkItem(1) {
    SetTag("TISP");
}

BmTalkItemSprite::~BmTalkItemSprite() {
    // The object goes before the sprite and texture it was made from, and the resources go last
    // because ownSprite_ was built on the data of resource_.
    if (object_)
        object_->Release();
    if (ownSprite_)
        ownSprite_->Release();
    if (ownTexture_)
        ownTexture_->Release();
    BmTalkDisableResource(resource_);
    BmTalkDisableResource(second_);
}

int BmTalkItemSprite::Setup(uint64_t resource, uint64_t second, int32_t scene, int32_t motion,
                            int32_t loop, int32_t spriteIndex) {
    // Both resources are tested before either is enabled, so this return leaves nothing to give
    // back.
    if (!resource || BmTalkResourceStatus(resource) != kTalkResourceEnabled ||
        (second && BmTalkResourceStatus(second) != kTalkResourceEnabled)) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource is not enable", "Setup");
        return 0;
    }
    BmTalkEnableResource(resource);
    BmTalkEnableResource(second);
    resource_ = resource;
    second_ = second;
    SvSprite* sprite = nullptr;
    SvObject* texture = nullptr;
    if (second) {
        uint32_t size = 0;
        const uint8_t* data = BmTalkResourceData(resource, &size);
        auto* chunk = reinterpret_cast<SvChunkHeader*>(const_cast<uint8_t*>(data));
        // Data that is too short or has a broken chunk tree leaves ownSprite_ null, and the common
        // test below then ends Setup.
        if (chunk && size >= 32 && SvChunkCheckTree(chunk, size))
            ownSprite_ = new (std::nothrow) SvSprite(chunk);
        ownTexture_ = BmTalkTextureFromResource(second);
        sprite = ownSprite_;
        texture = ownTexture_;
    } else if (auto* set = dynamic_cast<KdMlxResource*>(BmTalkResourceObject(resource))) {
        // Here the sprite and texture still belong to the set. The own pointers stay null, so the
        // destructor does not release them.
        sprite = dynamic_cast<SvSprite*>(set->GetPart(wj_multimodel::kSprites, spriteIndex));
        texture = set->GetSpriteTexture(spriteIndex);
    }
    if (!sprite || sprite->IsFailed() || !texture || texture->IsFailed()) {
        ErrorDialogPrintf(8000, "Texture-Heap overflowed.");
        return 0;
    }
    object_ = new (std::nothrow) SvSpriteObject(sprite, texture);
    if (!object_) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "Setup");
        return 0;
    }
    // The scene has to be checked first because the motion count is asked for that scene. Valid
    // values run from 0 to the count less one. A bad value drops the object again, so Update and
    // Draw do nothing.
    if (scene < 0 || scene >= sprite->GetSceneCount()) {
        YqPrintTagged(TagWord(), "[%s]!failed! scene is over", "Setup");
        object_->Release();
        object_ = nullptr;
        return 0;
    }
    object_->SetScene(scene);
    if (motion < 0 || motion >= sprite->GetMotionCount(scene)) {
        YqPrintTagged(TagWord(), "[%s]!failed! motion is over", "Setup");
        object_->Release();
        object_ = nullptr;
        return 0;
    }
    object_->SetSceneMotion(scene, motion);
    if (loop)
        SetFlags(kLoop);
    else
        ClearFlags(kLoop);
    SetFlags(kSetUp);
    return 1;
}

int BmTalkItemSprite::Update() {
    if (!(GetFlags() & kShown))
        return 0;
    BmTalkSystem* talk = BmTalkSystem::GetInstance();
    // While the talk system is hidden, only items with one of these two values go on. The others
    // return before the frame moves, so their motion resumes where it stopped.
    if (talk && talk->IsHidden() && GetValue() != kKeepShown && GetValue() != kKeepShownOverlay) {
        SetFlags(kHidden);
        return 0;
    }
    ClearFlags(kHidden);
    if (!object_ || !object_->sprite)
        return 0;
    // An ended motion rests on its last frame, and Update still returns 1.
    if (GetFlags() & kMotionEnded)
        return 1;
    const float end = object_->sprite->GetMotionLastFrame(object_->scene, object_->motion);
    float frame = object_->frame + SvGetFrameInterval();
    if (frame >= end) {
        if (GetFlags() & kLoop) {
            // Subtracting keeps the part beyond the end: with end 30, frame 29.5 and interval 1,
            // 30.5 becomes 0.5. Without kLoop the frame would be held at 30.
            frame -= end;
        } else {
            SetFlags(kMotionEnded);
            frame = end;
        }
    }
    object_->SetFrame(frame);
    return 1;
}

int BmTalkItemSprite::Draw() {
    if (!object_)
        return 0;
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    SvEnv* env = m ? m->SelectRenderEnv(GetId()) : BmTalkDefaultEnv();
    if (!env)
        return 0;
    const SvMatrix& world = State().world;
    SvEnv::SetMatrix(env, &world);
    if (batch_) {
        // The depth write setting is changed between push and pop, so it does not carry over to
        // items drawn later in this environment.
        SvEnv::PushAttr(env);
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env))
            attr->depthWrite[2] = 1;
        SvPrimBatchBegin(1);
        // The batch takes its own depth, counted the other way from world z: -150 gives -1 + 150 =
        // 149.
        SvPrimBatchAddSprite(object_, nullptr, -1.0f - world.m[3][2]);
        SvPrimBatchEnd();
        SvEnv::PopAttr(env);
    } else {
        object_->Draw(2);
    }
    // SelectRenderEnv may have made the overlay current, so the default environment is put back
    // after such an item.
    if (GetValue() == kKeepShown)
        SvSetCurrentEnv(BmTalkDefaultEnv());
    return 1;
}

void BmTalkItemSprite::SetColor(uint32_t colour) {
    if (!object_)
        return;
    // Red is the lowest byte and alpha the highest: 0x80FF4000 gives red 0, green 64 / 255 = 0.25,
    // blue 1 and alpha 128 / 255 = 0.50. A colour set before Setup is lost, as there is no object
    // to hold it.
    object_->red = float(colour & 0xFFu) / 255.0f;
    object_->green = float((colour >> 8) & 0xFFu) / 255.0f;
    object_->blue = float((colour >> 16) & 0xFFu) / 255.0f;
    object_->alpha = float((colour >> 24) & 0xFFu) / 255.0f;
    object_->changed = 1;
}
