#include "tarn/slg/map/EnMapGroundHightfield.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/ResourceServer.h"

namespace {

constexpr const char* kCheckName = "_collisionGroundHightfield";
constexpr uint32_t kFieldOffsets[2] = {96, 104};

}  // namespace

EnMapGroundHightfieldCollision::EnMapGroundHightfieldCollision(int32_t instanceId) {
    Attach(instanceId);
    SetFlags(kWaiting);
    objectFlags_ |= kWaiting;
}

EnMapGroundHightfieldCollision::~EnMapGroundHightfieldCollision() {
    Release();
    Detach();
    tag_ = 0x44454144;  // "DEAD"
}

void EnMapGroundHightfieldCollision::SetBlock(const uint8_t* block, uint32_t size) {
    std::memset(block_, 0, sizeof block_);
    if (block)
        std::memcpy(block_, block, std::min<uint32_t>(size, kBlockSize));
}

uint64_t EnMapGroundHightfieldCollision::GetFieldId(int32_t which) const {
    if (which < 0 || which > 1)
        return 0;
    uint64_t id;
    std::memcpy(&id, block_ + kFieldOffsets[which], sizeof id);
    return id;
}

void EnMapGroundHightfieldCollision::ClearEntity(SlgMapEntity* entity) {
    if (entity && entity == GetEntity()) {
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
    objectFlags_ |= kResourcesEnabled;
}

bool EnMapGroundHightfieldCollision::IsEnabling() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int32_t i = 0; rs && i < 2; ++i)
        if (const uint64_t id = GetFieldId(i);
            id && rs->GetResourceStatus(id) == kRcsvStatusEnabling)
            return true;
    return false;
}

bool EnMapGroundHightfieldCollision::check() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int32_t i = 0; i < 2; ++i) {
        const uint64_t id = GetFieldId(i);
        if (!id)
            continue;
        if (!rs || rs->GetResourceStatus(id) != kRcsvStatusLoaded) {
            ErrorDialogPrintf(6040, "%s", kCheckName);
            return false;
        }
        if (rs->GetResourceType(id) != kRcsvTypePackage) {
            ErrorDialogPrintf(6042, "%s", kCheckName);
            return false;
        }
    }
    if (!GetFieldId(0) || !GetFieldId(1)) {
        ErrorDialogPrintf(5011, "%s", kCheckName);
        return false;
    }
    return true;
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
    if (field_)
        world->ClearField(field_.get());
    const uint64_t a = GetFieldId(0);
    field_ = std::make_unique<KdHeightField>(static_cast<const uint8_t*>(rs->GetData(a)),
                                             rs->GetDataSize(a));
    world->SetGroupField(GetArea(), field_.get());
    field_->SetAttributeData(static_cast<SvChunkHeader*>(rs->GetData(GetFieldId(1))));
}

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
