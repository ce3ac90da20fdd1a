/*
 * Draws the sky dome and scrolls its texture layers. Phase2Begin drives the loading steps, which
 * call apply to bind the model and texture and release to drop them; the offsets move on once
 * those steps report the dome as shown. Draw hands the offsets to the model and lends the shared
 * attributes its own draw layer for the length of the call.
 */
#include "tarn/slg/map/EnMapSkyGlobe.h"

#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/EnMapWater.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kName = "EnMapSkyGlobe";

}  // namespace

// With speed 100 and a frame step of 1 the offset grows by 0.005 per update, so the texture comes
// round after 200 updates. Wrapping keeps the value small, so precision does not fade over a long
// battle.
float SlgMapSkyScroll(float offset, float speed) {
    return SlgMapWrapOffset(offset + speed * 0.00005f * SlgFrameStep());
}

EnMapSkyGlobe::EnMapSkyGlobe(Task* parent) : SlgMapEntityOnEntity(parent) {
    SetTag(YqMakeTag("ESYG"));
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    const uint32_t ids[2] = {kModel, kTexture};
    SlgMapEntityBaseOps::PlaceScenery(this, this, &block_, kName, ids, 2);
    objectFlags_ = FinishScenery();
}

EnMapSkyGlobe::~EnMapSkyGlobe() {
    release();
}

KdEntity* EnMapSkyGlobe::Create(Task* parent) {
    return new EnMapSkyGlobe(parent);
}

void EnMapSkyGlobe::Phase2Begin() {
    if (!block_.IsPresent())
        return;
    const uint64_t ids[2] = {block_.GetId(kModel), block_.GetId(kTexture)};
    if (!steps_.Update(
            this, ids, 2, [this] { apply(); }, [this] { release(); }))
        return;
    offsets_[0] = SlgMapSkyScroll(offsets_[0], block_.GetFloat(96));
    offsets_[1] = SlgMapSkyScroll(offsets_[1], block_.GetFloat(100));
}

void EnMapSkyGlobe::apply() {
    const uint64_t ids[2] = {block_.GetId(kModel), block_.GetId(kTexture)};
    const int32_t types[2] = {kRcsvTypeModel, kRcsvTypeTexture};
    // On a failed check nothing is bound, and kError stays set in the object flags.
    if (!SlgMapCheckResources(ids, types, 2, kName)) {
        objectFlags_ |= kError;
        return;
    }
    ResourceServer* rs = ResourceServer::GetInstance();
    SetModel(dynamic_cast<SvModel*>(rs->GetResource(ids[0])));
    // TextureOf may hand back a texture made for this entity through texture_. The entity owns
    // that one and deletes it in release; a texture belonging to the resource is not deleted here.
    SetTexture(SlgMapEntityBaseOps::TextureOf(ids[1], &texture_));
    // The dome is never left out by the visibility test.
    if (SvModelObject* o = GetModelObject())
        o->block.cullRadius = 0.0f;
}

void EnMapSkyGlobe::release() {
    // The texture is unset before it is deleted, so the entity does not keep a pointer to freed
    // memory. The member is nulled because both Kill and the destructor come through here.
    SetTexture(nullptr);
    delete texture_;
    texture_ = nullptr;
    SetModel(nullptr);
}

void EnMapSkyGlobe::Draw() {
    if (!(objectFlags_ & kActive) || hidden_ || !SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    BeginOverLayer();
    GetModelObject()->SetTextureScroll(0, offsets_[0], 0.0f);
    GetModelObject()->SetTextureScroll(1, offsets_[1], 0.0f);
    // Behind the ground (draw layer 18) and the scenery, as the sky plane's band.
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    SvEnv* env = server ? server->GetEnv() : nullptr;
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    const uint16_t saved = attr ? attr->sortWord : 0;
    if (attr)
        attr->sortWord = kDrawLayer;
    SlgMapEntityBaseOps::Draw(this, this, DrawMode());
    // The attributes are fetched again after the draw rather than reusing the earlier pointer, and
    // the old sort word is put back for whatever draws next.
    if (SvRenderAttr* after = attr ? SvEnv::GetWritableAttr(env) : nullptr)
        after->sortWord = saved;
    EndOverLayer();
}

void EnMapSkyGlobe::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    release();
    const uint64_t ids[2] = {block_.GetId(kModel), block_.GetId(kTexture)};
    // The resources are given up after release has dropped the pointers to them.
    steps_.Disable(ids, 2);
    SlgMapEntityOnEntity::Kill();
}
