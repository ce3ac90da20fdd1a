/*
 * Runs a piece of ground as two cooperating objects: an entity that loads and draws the model and
 * texture, and a collision object that puts a height field into the area's collision world. The
 * entity's constructor resolves the ids in its parameter block, then hands the collision a copy,
 * so both work from the same ids. After that they load separately: the entity steps itself in
 * Phase2Begin on the area's request bit, the collision through its EnableResources, IsEnabling,
 * Build and Release overrides. Both check their ids with SlgMapCheckResources, and both remember
 * whether they owe the resource server a disable.
 */
#include "tarn/slg/map/EnMapGroundHightfield.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kCheckName = "_collisionGroundHightfield";
// Byte offsets of two 64-bit ids: heights at 96 to 103, attribute maps at 104 to 111, which ends
// exactly at the 112 bytes of kBlockSize.
constexpr uint32_t kFieldOffsets[2] = {96, 104};

}  // namespace

EnMapGroundHightfieldCollision::EnMapGroundHightfieldCollision(int32_t instanceId) {
    Attach(instanceId);
    SetFlags(kWaiting);
    objectFlags_ |= kWaiting;
}

EnMapGroundHightfieldCollision::~EnMapGroundHightfieldCollision() {
    // Inside a destructor this resolves to this class's own Release, so the field leaves the
    // collision world before the unique_ptr would free it.
    Release();
    Detach();
    tag_ = 0x44454144;  // "DEAD"
}

void EnMapGroundHightfieldCollision::SetBlock(const uint8_t* block, uint32_t size) {
    // Zeroing first means a null or short block leaves ids of 0, which the enable and disable
    // loops skip and check() reports as missing.
    std::memset(block_, 0, sizeof block_);
    if (block)
        std::memcpy(block_, block, std::min<uint32_t>(size, kBlockSize));
}

uint64_t EnMapGroundHightfieldCollision::GetFieldId(int32_t which) const {
    if (which < 0 || which > 1)
        return 0;
    // Copied out bytewise because block_ is a plain byte array with no promise of 8-byte
    // alignment.
    uint64_t id;
    std::memcpy(&id, block_ + kFieldOffsets[which], sizeof id);
    return id;
}

void EnMapGroundHightfieldCollision::ClearEntity(SlgMapEntity* entity) {
    if (entity && entity == GetEntity()) {
        // Release has to run before the ids are wiped, since it reads them to disable the
        // resources. The 16 bytes cleared next cover both ids.
        Release();
        std::memset(block_ + kFieldOffsets[0], 0, 16);
    }
    SlgMapCollision::ClearEntity(entity);
}

void EnMapGroundHightfieldCollision::EnableResources() {
    if (ResourceServer* rs = ResourceServer::GetInstance())
        for (int32_t i = 0; i < 2; ++i)
            if (const uint64_t id = GetFieldId(i))
                rs->EnableResource(id);
    // Records that a disable is owed. Release tests and clears this bit, so calling it twice does
    // not disable twice.
    objectFlags_ |= kResourcesEnabled;
}

// Answers true only for a load still in progress. A failed load, or no resource server, gives
// false, so the wait ends and check() reports the problem.
bool EnMapGroundHightfieldCollision::IsEnabling() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int32_t i = 0; rs && i < 2; ++i)
        if (const uint64_t id = GetFieldId(i);
            id && rs->GetResourceStatus(id) == kRcsvStatusEnabling)
            return true;
    return false;
}

// Works in two passes, so a bad nonzero id is reported ahead of a missing one: with ids {0, 7} and
// 7 not loaded the report is 6040, not 5011. Without a resource server a nonzero id counts as not
// loaded.
bool SlgMapCheckResources(const uint64_t* ids, const int32_t* types, int32_t count,
                          const char* name) {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        if (!ids[i])
            continue;
        if (!rs || rs->GetResourceStatus(ids[i]) != kRcsvStatusLoaded) {
            ErrorDialogPrintf(6040, "%s", name);
            return false;
        }
        if (rs->GetResourceType(ids[i]) != types[i]) {
            ErrorDialogPrintf(6042, "%s", name);
            return false;
        }
    }
    for (int32_t i = 0; i < count; ++i)
        if (!ids[i]) {
            ErrorDialogPrintf(5011, "%s", name);
            return false;
        }
    return true;
}

bool EnMapGroundHightfieldCollision::check() const {
    const uint64_t ids[2] = {GetFieldId(0), GetFieldId(1)};
    const int32_t types[2] = {kRcsvTypePackage, kRcsvTypePackage};
    return SlgMapCheckResources(ids, types, 2, kCheckName);
}

void EnMapGroundHightfieldCollision::Build() {
    if (!check()) {
        objectFlags_ |= kFailed;
        return;
    }
    KdCollisionServer* world = KdCollisionServer::GetInstance();
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!world || !rs)
        return;
    // On a rebuild the old field must leave the world first, because the assignment below destroys
    // it.
    if (field_)
        world->ClearField(field_.get());
    const uint64_t a = GetFieldId(0);
    field_ = std::make_unique<KdHeightField>(static_cast<const uint8_t*>(rs->GetData(a)),
                                             rs->GetDataSize(a));
    world->SetGroupField(GetArea(), field_.get());
    field_->SetAttributeData(static_cast<SvChunkHeader*>(rs->GetData(GetFieldId(1))));
}

// Undoes Build and then EnableResources, in that order: the field was made from the resources'
// data, so it goes before they are disabled.
void EnMapGroundHightfieldCollision::Release() {
    if (field_) {
        if (KdCollisionServer* world = KdCollisionServer::GetInstance())
            world->ClearField(field_.get());
        field_.reset();
    }
    if (!(objectFlags_ & kResourcesEnabled))
        return;
    objectFlags_ &= ~kResourcesEnabled;
    if (ResourceServer* rs = ResourceServer::GetInstance())
        for (int32_t i = 0; i < 2; ++i)
            if (const uint64_t id = GetFieldId(i))
                rs->DisableResource(id);
}

// ---- the ground entity -------------------------------------------------------------------

EnMapGroundHightfield::EnMapGroundHightfield(Task* parent) : SlgMapEntityOnEntity(parent) {
    SetTag(YqMakeTag("EHFE"));
    block_.Read(this, "EnMapGroundHightfield", 0);
    bool restored = false;
    // Without a placement kPlaced stays unset, and Phase2Begin and Draw both return at once.
    if (!SlgMapPlaceEntity(this, this, block_, 0, &restored)) {
        MarkForRemoval();
        objectFlags_ |= kFailed;
        return;
    }
    // Resolved in place before the copy below is taken, so the collision receives the resolved ids
    // too.
    for (uint32_t offset : {kModel, kTexture, kFieldOffsets[0], kFieldOffsets[1]})
        block_.SetId(offset, ResolveResourceId(block_.GetId(offset)));
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    if (const int32_t id = GetInstanceId(); collisions && id) {
        auto* c = dynamic_cast<EnMapGroundHightfieldCollision*>(collisions->FindCollision(id));
        // A collision of this class already under the instance id is reused and given the new
        // block. One of another class is left alone, and no second one is made beside it.
        if (!c && !collisions->FindCollision(id))
            c = new EnMapGroundHightfieldCollision(id);
        if (c) {
            uint8_t copy[EnMapGroundHightfieldCollision::kBlockSize] = {};
            for (uint32_t at = 0; at < sizeof copy; at += 4) {
                const int32_t word = block_.GetInt(at);
                std::memcpy(copy + at, &word, 4);
            }
            c->SetBlock(copy, sizeof copy);
        }
    }
    if (!CheckKind(0)) {
        MarkForRemoval();
        objectFlags_ |= kFailed;
        return;
    }
    Task::ClearFlags(kSkipPhase2 | kSkipDraw);
    objectFlags_ |= kPlaced;
    // Placed is ready to the scene's start; the resources load once the area requests them.
    SetStatus(GetStatus() | kStatusReady);
}

KdEntity* EnMapGroundHightfield::Create(Task* parent) {
    return new EnMapGroundHightfield(parent);
}

// Steps: 0 waits for the area's request, 1 waits for the resources, 2 is settled. Step 0 runs on
// into step 1, so resources that are already loaded are taken up in the same call. A request
// dropped during step 1 is noticed once step 2 is reached.
void EnMapGroundHightfield::Phase2Begin() {
    if (!(objectFlags_ & kPlaced))
        return;
    ResourceServer* rs = ResourceServer::GetInstance();
    const uint64_t ids[2] = {block_.GetId(kModel), block_.GetId(kTexture)};
    if (step_ == 0) {
        if (!(SlgMapEntity::GetFlags() & kRequested) || !rs)
            return;
        if (!enabled_) {
            for (uint64_t id : ids)
                if (id)
                    rs->EnableResource(id);
            enabled_ = true;
        }
        step_ = 1;
    }
    if (step_ == 1) {
        for (uint64_t id : ids)
            if (id && rs->GetResourceStatus(id) == kRcsvStatusEnabling)
                return;
        const int32_t types[2] = {kRcsvTypeModel, kRcsvTypeTexture};
        if (SlgMapCheckResources(ids, types, 2, "EnMapGroundHightfield")) {
            SetModel(dynamic_cast<SvModel*>(rs->GetResource(ids[0])));
            SetTexture(SlgMapEntityBaseOps::TextureOf(ids[1], &texture_));
            // The ground is never culled.
            if (GetModelObject())
                GetModelObject()->block.cullRadius = 0.0f;
        } else {
            objectFlags_ |= kFailed;
        }
        // Loaded either way: a failed ground shows nothing, and the area's load goes on.
        SlgMapEntity::SetFlags(kLoaded);
        step_ = 2;
        return;
    }
    // Loaded while the area keeps its request; released when it stops, to load again.
    if (step_ == 2 && !(SlgMapEntity::GetFlags() & kRequested)) {
        SlgMapEntity::ClearFlags(kLoaded);
        release();
        step_ = 0;
    }
}

void EnMapGroundHightfield::Draw() {
    if (!(objectFlags_ & kPlaced) || !SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    UpdateMatrices();
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    SvEnv* env = server ? server->GetEnv() : nullptr;
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    // The attribute is shared through the environment, so the layer set here has to last for this
    // draw only.
    const uint16_t saved = attr ? attr->sortWord : 0;
    if (attr)
        attr->sortWord = 18;
    SlgMapEntityBaseOps::Draw(this, this, DrawMode());
    if (SvRenderAttr* after = attr ? SvEnv::GetWritableAttr(env) : nullptr)
        after->sortWord = saved;
}

// The entity lets go of the texture and model before the objects behind them are deleted or
// disabled. Resetting texture_ and enabled_ makes a repeated call harmless, as when Kill follows a
// release by Phase2Begin.
void EnMapGroundHightfield::release() {
    SetTexture(nullptr);
    delete texture_;
    texture_ = nullptr;
    SetModel(nullptr);
    if (enabled_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint64_t id : {block_.GetId(kModel), block_.GetId(kTexture)})
                if (id)
                    rs->DisableResource(id);
    enabled_ = false;
}

void EnMapGroundHightfield::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    release();
    SlgMapEntityOnEntity::Kill();
}
