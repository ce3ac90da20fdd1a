/*
 * Runs a piece of scenery through a small state machine in Phase2Begin: step 0 waits for the
 * area's request and enables the resources, step 1 waits while one is still enabling, step 2
 * applies them, and step 10 holds until the request ends, releases and goes back to 0. The
 * constructor reads the parameter blocks that the later steps rely on and sets up the collision. A
 * palette animation from a second block runs alongside and supplies the texture when it has one.
 * Draw goes through DrawWith, which also hands on the extra object that exists when a second model
 * is given.
 */
#include "tarn/slg/map/EnMapStatic.h"

#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/slg/map/SlgMapPalletAnimation.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kName = "EnMapStatic";
// The enabling, waiting and disabling loops share this list, so an id added here is handled in all
// three. The collision id is left out because the constructor passes it to the collision object.
constexpr uint32_t kIds[] = {EnMapStatic::kModel, EnMapStatic::kTexture, EnMapStatic::kPalette,
                             EnMapStatic::kSecondModel};

}  // namespace

EnMapStatic::EnMapStatic(Task* parent) : SlgMapEntityOnCollisionEntity(parent) {
    SetTag(YqMakeTag("ESTE"));
    // One block, or two (the second the palette animation's); none or more is no parameters.
    const uint32_t blocks = SlgMapParamBlock::Count(this, kName);
    if (blocks == 1 || blocks == 2) {
        const uint32_t ids[5] = {kModel, kTexture, kCollision, kPalette, kSecondModel};
        SlgMapEntityBaseOps::PlaceScenery(this, this, &block_, kName, ids, 5);
        // The four animation ids are resolved here because makePalletAnimation later reads them
        // straight from the block.
        if (blocks == 2) {
            animation_.Read(this, kName, 1);
            for (uint32_t offset : {0u, 8u, 16u, 24u})
                animation_.SetId(offset, ResolveResourceId(animation_.GetId(offset)));
        }
        SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
        // An instance id of 0 or an empty collision id makes no collision. One already registered
        // under the instance id is reused rather than made twice.
        if (const int32_t id = GetInstanceId(); collisions && id && block_.GetId(kCollision)) {
            SlgMapCollision* c = collisions->FindCollision(id);
            if (!c)
                c = new SlgMapCollisionStatic(id);
            // A collision of another class under the same id fails the cast and keeps its own
            // settings.
            if (auto* s = dynamic_cast<SlgMapCollisionStatic*>(c))
                s->SetResourceId(block_.GetId(kCollision));
        }
    }
    // Placed is ready to the scene's start; the resources load once the area requests them.
    objectFlags_ |= FinishScenery();
}

EnMapStatic::~EnMapStatic() {
    release();
}

KdEntity* EnMapStatic::Create(Task* parent) {
    return new EnMapStatic(parent);
}

void EnMapStatic::Phase2Begin() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs || !block_.IsPresent())
        return;
    // Runs at every step, including while step 1 waits for the animation to stop being kNotLive.
    if (palette_)
        palette_->Step();
    // Steps 0 to 2 fall through, so resources that are ready at once are applied in the same call.
    // A request withdrawn during step 1 is noticed only in step 10, after the load has been
    // applied.
    switch (step_) {
        case 0:
            if (!(SlgMapEntity::GetFlags() & kRequested))
                return;
            for (uint32_t offset : kIds)
                if (const uint64_t id = block_.GetId(offset))
                    rs->EnableResource(id);
            // Release disables the ids only while this flag is set, which keeps enables and
            // disables in pairs.
            objectFlags_ |= kRequestedIds;
            makePalletAnimation();
            step_ = 1;
            [[fallthrough]];
        case 1:
            // Only the enabling status holds the step. A resource in any other status, loaded or
            // not, is left for apply to check.
            for (uint32_t offset : kIds)
                if (const uint64_t id = block_.GetId(offset);
                    id && rs->GetResourceStatus(id) == kRcsvStatusEnabling)
                    return;
            if (palette_ && (palette_->GetFlags() & SlgMapPalletAnimationBase::kNotLive))
                return;
            step_ = 2;
            [[fallthrough]];
        case 2:
            // A failed apply still goes on to step 10, so it is not retried on each call and the
            // ids are still given back when the request ends.
            if (!apply())
                objectFlags_ |= kError;
            else if (palette_)
                palette_->SetParameters(animation_.GetInt(36), animation_.GetFloat(32));
            SlgMapEntity::SetFlags(kLoaded);
            step_ = 10;
            return;
        case 10:
            if (SlgMapEntity::GetFlags() & kRequested) {
                if (palette_)
                    palette_->Update();
                return;
            }
            SlgMapEntity::ClearFlags(kLoaded);
            release();
            step_ = 0;
            return;
        default:
            return;
    }
}

void EnMapStatic::makePalletAnimation() {
    // A palette in the first block wins: then block 1 makes no animation.
    if (!animation_.IsPresent() || block_.GetId(kPalette))
        return;
    // One non-zero id among the first four is enough for an animation. The fifth is the texture
    // from the first block.
    const uint64_t ids[6] = {animation_.GetId(0),  animation_.GetId(8),    animation_.GetId(16),
                             animation_.GetId(24), block_.GetId(kTexture), 1};
    if (!ids[0] && !ids[1] && !ids[2] && !ids[3])
        return;
    delete palette_;
    palette_ = new (std::nothrow) SlgMapPalletAnimationSimple(ids);
}

// Each failing check returns before SetModel, so a false result leaves the entity's model and
// texture as they were.
bool EnMapStatic::apply() {
    // The optional ids are checked where given; the model and the texture are required.
    const uint64_t optional[2] = {block_.GetId(kPalette), block_.GetId(kSecondModel)};
    const int32_t optionalTypes[2] = {kRcsvTypePaletteSet, kRcsvTypeModel};
    for (int i = 0; i < 2; ++i)
        if (optional[i] && !SlgMapCheckResources(&optional[i], &optionalTypes[i], 1, kName))
            return false;
    const uint64_t ids[2] = {block_.GetId(kModel), block_.GetId(kTexture)};
    const int32_t types[2] = {kRcsvTypeModel, kRcsvTypeTexture};
    if (!SlgMapCheckResources(ids, types, 2, kName))
        return false;
    // An animation that exists must be ready and not failed; otherwise the whole apply fails, even
    // with a good model and texture.
    if (palette_ && (!(palette_->GetFlags() & SlgMapPalletAnimationBase::kReady) ||
                     (palette_->GetFlags() & SlgMapPalletAnimationBase::kFailed))) {
        ErrorDialogPrintf(6040, "%s", kName);
        return false;
    }
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* first = dynamic_cast<SvModel*>(rs->GetResource(ids[0]));
    // The animation's texture comes first. Otherwise TextureOf gives the resource's texture, or
    // one made over the file and kept in texture_ for release to delete.
    SvObject* texture = palette_ && palette_->GetTexture()
                            ? static_cast<SvObject*>(palette_->GetTexture())
                            : SlgMapEntityBaseOps::TextureOf(ids[1], &texture_);
    if (optional[0]) {
        texture = combine(texture, optional[0]);
        if (!texture) {
            ErrorDialogPrintf(6042, "%s", kName);
            return false;
        }
    }
    // With a second model the entity holds it, and an object over the first model is drawn.
    SetModel(optional[1] ? dynamic_cast<SvModel*>(rs->GetResource(optional[1])) : first);
    SetTexture(texture);
    delete extra_;
    extra_ = optional[1] && first ? new (std::nothrow) SvModelObject(first, texture) : nullptr;
    // Both objects need the zero radius, since the entity's own and the extra one are separate
    // model objects.
    for (SvModelObject* o : {GetModelObject(), extra_})
        if (o && (SlgMapEntity::GetFlags() & kNeverCulled))
            o->block.cullRadius = 0.0f;
    UpdateLighting();
    return true;
}

SvObject* EnMapStatic::combine(SvObject* texture, uint64_t paletteId) {
    return SlgMapEntityBaseOps::CombinePalette(texture, paletteId, &clut_, &combined_);
}

void EnMapStatic::releaseCombined() {
    delete combined_;
    combined_ = nullptr;
    delete clut_;
    clut_ = nullptr;
}

void EnMapStatic::release() {
    delete palette_;
    palette_ = nullptr;
    // Stops a second call, as when the destructor follows Kill, from disabling ids that were
    // already given back.
    if (!(objectFlags_ & kRequestedIds))
        return;
    // The extra object uses the same texture as the entity, so it goes before the texture is
    // deleted. The resources are disabled last because the objects were built over them.
    delete extra_;
    extra_ = nullptr;
    SetTexture(nullptr);
    releaseCombined();
    delete texture_;
    texture_ = nullptr;
    SetModel(nullptr);
    if (ResourceServer* rs = ResourceServer::GetInstance())
        for (uint32_t offset : kIds)
            if (const uint64_t id = block_.GetId(offset))
                rs->DisableResource(id);
    objectFlags_ &= ~kRequestedIds;
}

void EnMapStatic::Draw() {
    DrawWith(nullptr);
}

void EnMapStatic::DrawWith(SvMatrixBuffer* nodes) {
    // Returning before BeginOverLayer keeps the begin and end calls paired.
    if (!(objectFlags_ & kActive) || !SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    if (palette_)
        palette_->Apply();
    BeginOverLayer();
    SlgMapEntityBaseOps::Draw(this, this, DrawMode(), extra_, nodes);
    EndOverLayer();
}

SvModelObject* EnMapStatic::DrawnObject() const {
    return extra_ ? extra_ : KdEntity::GetModelObject();
}

void EnMapStatic::Kill() {
    // A repeated Kill does nothing. The detach and release of this class run before the base
    // class's part.
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    release();
    SlgMapEntityOnCollisionEntity::Kill();
}
