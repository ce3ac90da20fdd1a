/*
 * Supplies the sprite half of the loading screen's services. Creation looks up the loaded
 * container, takes its first sprite and wraps it in an instance, which the loading process then
 * holds as a plain pointer and hands back for each draw and for its destruction. Drawing needs a
 * current environment and leaves its matrix stack as it was.
 */
#include "tarn/framework/BmLoadingSprite.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmLoading.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"

namespace {

// The 2D pass, after the scene's passes.
constexpr int kLoadingPass = 2;

}  // namespace

// Has to run before the BmLoading process is constructed, because its constructor already looks
// for the declare service.
void BmLoadingInstallSprite() {
    BmLoadingUseResourceServer(BmLoadingCreateSprite, BmLoadingDrawSprite, BmLoadingDestroySprite);
}

// The two frames are written only on success; a null return leaves them untouched.
void* BmLoadingCreateSprite(uint64_t id, float* startFrame, float* endFrame) {
    ResourceServer* server = ResourceServer::GetInstance();
    KdContainer* c = server ? server->GetObject(id) : nullptr;
    // The static_casts below check nothing at run time, so the four-byte tags serve as the type
    // test and must be compared first.
    if (!c || std::memcmp(c->tag, "SCMX", 4) != 0)
        return nullptr;
    SvObject* part = static_cast<KdMlxResource*>(c)->GetPart(wj_multimodel::kSprites, 0);
    if (!part || std::memcmp(part->tag, "HSPR", 4) != 0 || !part->IsCreated()) {
        YqPrintWarning("BmLoading: the loading container holds no sprite.");
        return nullptr;
    }
    auto* sprite = static_cast<SvSprite*>(part);
    // The set's texture of sprite 0 (none: the nodes draw untextured).
    SvObject* texture = static_cast<KdMlxResource*>(c)->GetSpriteTexture(0);
    auto* o = new (std::nothrow) SvSpriteObject(sprite, texture, 1);
    if (!o)
        return nullptr;
    if (!o->IsCreated()) {
        YqPrintWarning("BmLoading: the loading sprite instance could not be made.");
        o->Release();
        return nullptr;
    }
    o->SetSceneMotion(0, 0);
    o->SetFrame(0.0f);
    *startFrame = sprite->GetMotionStartFrame(0, 0);
    *endFrame = sprite->GetMotionLastFrame(0, 0);
    return o;
}

void BmLoadingDrawSprite(void* sprite, float opacity, float time) {
    SvEnv* env = SvGetCurrentEnv();
    auto* o = static_cast<SvSpriteObject*>(sprite);
    if (!env || !o)
        return;
    if (o->alpha != opacity) {
        o->alpha = opacity;
        o->changed = 1;
    }
    o->SetFrame(time);
    // After a failed push there is nothing to pop, so the draw is skipped. Once it succeeds, the
    // code must reach PopMatrix.
    if (!SvEnv::PushMatrix(env))
        return;
    SvMatrix view;
    SvMtxIdentity(&view);
    // Row 3 is the translation row, so the identity view only moves by -1 along z.
    view.m[3][2] = -1.0f;
    SvEnv::SetMatrix(env, &view);
    o->Draw(kLoadingPass);
    SvEnv::PopMatrix(env);
}

void BmLoadingDestroySprite(void* sprite) {
    // The object manager deletes it after its countdown.
    if (sprite)
        static_cast<SvSpriteObject*>(sprite)->Release();
}
