/*
 * Shows one unit or map object on the radar, placing both through the same map-to-radar
 * conversion. Binding an id picks the picture and the first place; afterwards the radar moves unit
 * chips with SetWorldPosition() and repaints object chips with RefreshOwnerMark(). Binding and
 * repainting share ownerMotion(), so both choose the same picture for an owner.
 */
#include "tarn/if/slg/SlgIfRadarChip.h"

#include <new>

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

namespace {

constexpr int32_t kSceneUnit = 4;
constexpr int32_t kSceneStronghold = 1;
constexpr int32_t kSpriteHeadquarters = 2;

SlgMapDataObject* findObject(int32_t id) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    return server && id != 0 ? server->FindObject(id, false) : nullptr;
}

// The owner motion of a stronghold record: 2 none (255), 0 and 1 the owners; -1 changes nothing.
int32_t ownerMotion(const SlgMapDataObject* o) {
    // A record too short for byte 28 counts as unowned and gives motion 2; an owner byte of 5
    // gives -1 and keeps the current picture.
    const uint8_t owner = o->GetPayloadSize() > 28 ? o->GetPayload()[28] : 0xFF;
    return owner == 0xFF ? 2 : owner <= 1 ? int32_t(owner) : -1;
}

}  // namespace

void SlgIfRadarChip::place(const SvVector* point) {
    SvVector p = *point;
    SlgIfMapToRadar(&p, kRadarSize);
    SetPosition(p.x, p.y, p.z);
}

void SlgIfRadarChip::SetUnitId(int32_t unitId) {
    SlgIfChipBase::SetUnitId(unitId);
    SlgUnit* unit = unitId != -1 ? SlgFindUnit(unitId) : nullptr;
    // The base class has already taken the id; without a unit the old picture and place remain.
    if (!unit)
        return;
    SetAnimation(kSceneUnit, unit->GetSide() != 0 ? 1 : 0);
    SetWorldPosition(unit->GetPositionRef());
}

void SlgIfRadarChip::SetObjectId(int32_t objectId) {
    SlgIfChipBase::SetObjectId(objectId);
    SlgMapDataObject* o = findObject(objectId);
    if (!o)
        return;
    if (o->GetPayloadSize() > 0) {
        const int32_t motion = ownerMotion(o);
        if (motion >= 0)
            SetAnimation(kSceneStronghold, motion);
        // State word 1 adds a second sprite as a child of the chip, so it follows the chip's
        // position. If its allocation fails, the chip simply goes without it.
        if (o->GetPayloadSize() >= 4 && BmRd32(o->GetPayload(), 0) == 1) {
            SvSpriteObject* s = GetSprite();
            auto* mark =
                new (std::nothrow) IfPartsSprite(int16_t(GetId() + 1), GetOwner(),
                                                 s ? s->sprite : nullptr, s ? s->texture : nullptr);
            if (mark) {
                mark->SetAnimation(kSpriteHeadquarters);
                mark->Attach(this, 0, 0);
            }
        }
    }
    SvVector p;
    SlgIfGetObjectPos(o, &p);
    place(&p);
}

int SlgIfRadarChip::SetWorldPosition(const SvVector* point) {
    place(point);
    // Keeps the world point as given, before conversion to radar coordinates.
    last_ = *point;
    return 1;
}

void SlgIfRadarChip::RefreshOwnerMark() {
    SlgMapDataObject* o = findObject(GetObjectId());
    if (!o || o->GetPayloadSize() == 0)
        return;
    const int32_t motion = ownerMotion(o);
    if (motion >= 0)
        SetAnimation(kSceneStronghold, motion);
}
