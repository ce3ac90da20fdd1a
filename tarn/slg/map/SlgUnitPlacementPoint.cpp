/*
 * Two paths lead to the same pair of static registration methods. An entity's constructor packs
 * its parameter blocks into the payload of a map data object and registers that object, while the
 * table walk at the end registers objects the data server already holds. Registration sees only
 * payload offsets, so the block tables, the payload sizes and the offsets read must change
 * together. It tests the point against global battle tables, which have to be filled beforehand:
 * without mission data user points fail, and without the NPC table most NPC requirements count as
 * unmet.
 */
#include "tarn/slg/map/SlgUnitPlacementPoint.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kUserPointKind = 40;
constexpr int32_t kNpcPointKind = 41;
constexpr uint32_t kUserPayload = 32;
constexpr uint32_t kNpcPayload = 144;
constexpr uint16_t kDisabled = 0x2000;

// Whether one of the six NPC slots holds `value` in the list `get` reads.
template <typename Get>
bool npcListHas(const BmNpcTable& table, int32_t value, Get get) {
    // `get` is a pointer to a member function, so one loop serves the kind, character value and
    // vehicle id lists.
    for (int32_t slot = 0; slot < 6; ++slot)
        if ((table.*get)(slot) == value)
            return true;
    return false;
}

// The NPC table's requirement of an NPC point: the third-list value, else the character value,
// else the vehicle id, else the member of the influence's unit group (a member not found passes).
bool meetsNpcRequirement(const uint8_t* payload, int8_t influence) {
    const BmNpcTable* table = BmGetNpcEquipTable();
    const int32_t kind = BmRd32(payload, 16);
    const int32_t charValue = BmRd32(payload, 4);
    const int32_t vehicleId = BmRd32(payload, 8);
    const int32_t memberId = BmRd32(payload, 0);
    // The first field that is not -1 decides alone. With kind 3 and character value 7, a table
    // lacking kind 3 refuses the point even if it holds character value 7. A missing table refuses
    // too.
    if (kind != -1)
        return table && npcListHas(*table, kind, &BmNpcTable::GetKind);
    if (charValue != -1)
        return table && npcListHas(*table, charValue, &BmNpcTable::GetCharValue);
    if (vehicleId != -1)
        return table && npcListHas(*table, vehicleId, &BmNpcTable::GetVehicleId);
    // With all four fields negative the point has no requirement, so it passes even without a
    // table.
    if (memberId < 0)
        return true;
    const BmUnitGroup* group = BmGetInfluenceGroup(influence);
    BmMember* m = group ? group->Find(memberId) : nullptr;
    if (!m)
        return true;
    if (m->IsVehicle())
        return table && npcListHas(*table, m->GetVehicleId(), &BmNpcTable::GetVehicleId);
    if (m->IsCharacter()) {
        // A character's value is its arms kind (the first word of its arms-kind record).
        const uint8_t* arms = m->Char().GetArmsKindRecord();
        return table && arms && npcListHas(*table, BmRd32(arms, 0), &BmNpcTable::GetCharValue);
    }
    // A member that is neither vehicle nor character has no list to be looked up in, so its point
    // is refused.
    return false;
}

// Whether a stronghold of the battle names `placementId` as one of its two garrison points.
bool strongholdNames(int32_t placementId) {
    const BmBattleInfo* info = BmGetBattleInfo();
    if (!info)
        return false;
    // The cap of 24 bounds the walk even if the stored count is larger; entries without a
    // stronghold record are passed over.
    for (int32_t i = 0; i < info->strongholdCount && i < 24; ++i) {
        const uint8_t* r = info->strongholds[i].stronghold;
        if (r && (BmRd32(r, 124) == placementId || BmRd32(r, 128) == placementId))
            return true;
    }
    return false;
}

}  // namespace

// The registration method comes in as a function pointer because a virtual call made here, in the
// base constructor, would not reach the derived class. The outcome is left in the object flags,
// since a constructor returns nothing.
SlgUnitPlacementPoint::SlgUnitPlacementPoint(Task* parent, const char* name, uint32_t tag,
                                             int32_t kind, int32_t payloadSize, const Block* blocks,
                                             int32_t count,
                                             int (*registerPlacement)(const SlgMapDataObject*))
    : SlgMapEntityOnEntity(parent) {
    SetTag(tag);
    // An entity already marked for removal stops here with neither kRegistered nor kError set.
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    if (parent && (parent->GetFlags() & Task::kKilled)) {
        ErrorDialogPrintf(kParentKilled, "%s", name);
        objectFlags_ |= kError;
    }
    SetMapObjectId(kind);
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    const int32_t sceneCode = scene ? scene->GetSceneCode() : 0;
    const int32_t area = scene ? scene->GetCurrentArea() : 0;
    const auto entityId = static_cast<int32_t>(GetRecordId());
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    // A point made again for an object that exists registers nothing (the map scene registers
    // the objects of a database file).
    const bool exists = data && data->FindObjectByEntity(entityId, sceneCode, area, true);
    SlgMapParamBlock place;
    place.Read(this, name, 0);
    SlgMapDataObject* o = nullptr;
    // Attach runs only for a new object. When it is skipped or fails, `o` stays null and the point
    // ends with kError, so that flag also marks a point whose object already existed.
    if (!exists && Attach(0, entityId, sceneCode, area, payloadSize))
        o = GetDataObject();
    if (o && o->GetPayloadSize() >= uint32_t(payloadSize)) {
        // Block 0 supplies only the placement, with the rotation in degrees; it goes into the
        // object's own position and rotation, not into the payload.
        const float position[3] = {place.GetFloat(16), place.GetFloat(20), place.GetFloat(24)};
        const int32_t angles[3] = {SlgDegreesToAngle(place.GetFloat(32)),
                                   SlgDegreesToAngle(place.GetFloat(36)),
                                   SlgDegreesToAngle(place.GetFloat(40))};
        o->SetPosition(position);
        o->SetRotation(angles);
        uint8_t* payload = o->GetPayload();
        uint32_t at = 0;
        for (int32_t i = 0; i < count; ++i) {
            SlgMapParamBlock b;
            b.Read(this, name, blocks[i].index);
            // `at` runs on across the blocks, so they are packed end to end in table order. Only
            // whole 4-byte words are copied, and the second test keeps an oversized block from
            // writing past the payload.
            for (uint32_t k = 0; k + 4 <= blocks[i].size && at + 4 <= uint32_t(payloadSize);
                 k += 4, at += 4) {
                const int32_t word = b.GetInt(k);
                std::memcpy(payload + at, &word, 4);
            }
        }
        // The payload and placement must be complete by now, because registration reads them
        // straight from the object.
        if (registerPlacement(o) == 1)
            objectFlags_ |= kRegistered;
    }
    if (!(objectFlags_ & kRegistered))
        objectFlags_ |= kError;
    // Dormant for the rest of the battle: no walks, no drawing.
    Task::SetFlags(0x1ff08000u);
    MarkForRemoval();
}

namespace {

constexpr SlgUnitPlacementPoint::Block kUserBlocks[] = {{1, kUserPayload}};
// Block 1 fills payload bytes 0 to 127 and block 2 bytes 128 to 143, together the 144 of
// kNpcPayload. The flag bytes 124 to 126 read at registration are thus the end of block 1.
constexpr SlgUnitPlacementPoint::Block kNpcBlocks[] = {{1, 128}, {2, 16}};

}  // namespace

SlgEnUserUnitPlacementPoint::SlgEnUserUnitPlacementPoint(Task* parent)
    : SlgUnitPlacementPoint(parent, "SlgEnUserUnitPlacementPoint", YqMakeTag("EUPP"),
                            kUserPointKind, kUserPayload, kUserBlocks, 1, &RegisterPlacement) {}

// The caller gets an entity even when registration failed; only GetObjectFlags tells the
// difference.
KdEntity* SlgEnUserUnitPlacementPoint::Create(Task* parent) {
    return new SlgEnUserUnitPlacementPoint(parent);
}

SlgEnNpcUnitPlacementPoint::SlgEnNpcUnitPlacementPoint(Task* parent)
    : SlgUnitPlacementPoint(parent, "SlgEnNpcUnitPlacementPoint", YqMakeTag("ENPP"), kNpcPointKind,
                            kNpcPayload, kNpcBlocks, 2, &RegisterPlacement) {}

KdEntity* SlgEnNpcUnitPlacementPoint::Create(Task* parent) {
    return new SlgEnNpcUnitPlacementPoint(parent);
}

// The tests run from the point's own data to the battle's tables, and an entry is taken only after
// the last one, so a skipped point uses up no placed unit. Skipping returns 1; 0 is kept for bad
// data or no entry to be had.
int SlgEnNpcUnitPlacementPoint::RegisterPlacement(const SlgMapDataObject* object) {
    // A point without its whole record is refused (the record comes from the map file).
    if (!object || object->GetPayloadSize() < kNpcPayload) {
        ErrorDialogPrintf(1511, "%s", "");
        return 0;
    }
    const uint8_t* payload = object->GetPayload();
    const auto influence = static_cast<int8_t>(payload[125]);
    if (payload[125] == 255) {
        ErrorDialogPrintf(1511, "%s", "");
        return 0;
    }
    if (const BmBattleArea* area = BmGetBattleArea(object->area); area && area->record) {
        // Byte 126 is a mask of variants in which the point is unused. With mask 5 and variant 2,
        // 5 >> 2 is 1, so the point is skipped; variant 1 gives 2, whose low bit is clear, and it
        // stays. Variants 8 to 31 shift the whole byte out and never skip. Without an area record
        // the mask is ignored.
        const uint32_t variant = static_cast<uint8_t>(BmRd8(area->record, 10)) & 31u;
        if ((payload[126] >> variant) & 1u)
            return 1;
    }
    // Flag 0x2 ties the point to a stronghold: it counts only if one names the placement id at
    // payload offset 12.
    if ((payload[124] & 0x2) && !strongholdNames(BmRd32(payload, 12)))
        return 1;
    if (!meetsNpcRequirement(payload, influence))
        return 1;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmPlacedUnit* entry = slg ? slg->AddPlacedUnit() : nullptr;
    if (!entry)
        return 0;
    // The pointer difference is the entry's index in the placedUnits array.
    entry->Set(object->record, static_cast<int32_t>(entry - slg->placedUnits));
    return 1;
}

// Works out whether the point is fixed and which placement value it has before taking a sortie
// record, so points the mission does not use leave no record behind.
int SlgEnUserUnitPlacementPoint::RegisterPlacement(const SlgMapDataObject* object) {
    if (!object || object->GetPayloadSize() < kUserPayload) {
        ErrorDialogPrintf(1510, "%s", "");
        return 0;
    }
    const uint8_t* payload = object->GetPayload();
    const int32_t placementId = BmRd32(payload, 0);
    if (BmRd8(payload, 20) == -1) {
        ErrorDialogPrintf(1510, "%s", "");
        return 0;
    }
    const BmBattleInfo* info = BmGetBattleInfo();
    const uint8_t* mission = info ? info->detailedInfo : nullptr;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!mission || !slg)
        return 0;
    // A fixed point: one of the five fixed characters' points, or the fixed vehicle's (the
    // character wins when both match).
    bool fixed = false;
    int32_t fixedChar = -1;
    int32_t fixedVehicle = -1;
    for (uint32_t i = 0; i < 5; ++i) {
        const int32_t id = BmRd32(mission, 180 + 4 * i);
        // Negative ids are empty slots; without the first test a point with a negative id could
        // match one.
        if (id >= 0 && id == placementId) {
            fixedChar = info->characterSlots[i];
            fixed = true;
            break;
        }
    }
    if (BmRd32(mission, 220) >= 0 && BmRd32(mission, 220) == placementId) {
        fixedVehicle = BmRd32(mission, 224);
        fixed = true;
    }
    // When bit 0 of mission byte 452 is set, only fixed points are used.
    if ((BmRd8(mission, 452) & 1) && !fixed)
        return 1;
    // The placement value: the ten-row list, then the two-row list (the later one wins).
    bool found = false;
    int32_t value = -1;
    const struct {
        uint32_t ids, values, rows;
        int32_t code;
    } lists[2] = {{124, 84, 10, 10524}, {172, 164, 2, 10525}};
    for (const auto& list : lists)
        for (uint32_t row = 0; row < list.rows; ++row) {
            // Ids and values are parallel arrays of 4-byte words: row 3 of the first list has its
            // id at 124 + 12 = 136 and its value at 84 + 12 = 96.
            const int32_t id = BmRd32(mission, list.ids + 4 * row);
            if (id < 0 || id != placementId)
                continue;
            const int32_t v = BmRd32(mission, list.values + 4 * row);
            // A negative value is reported and leaves `value` as it was, so a bad row in the
            // second list keeps what the first one found. The break then ends this list at its
            // first matching row, good or bad.
            if (v < 0) {
                ErrorDialogPrintf(list.code, "%d", static_cast<int>(row));
            } else {
                value = v;
                found = true;
            }
            break;
        }
    // A test mission accepts a point that no list names; its placement value then stays -1.
    if (!found && !slg->IsTestMission())
        return 1;
    BmSortieRecord* rec = slg->AddSortieRecord();
    if (!rec)
        return 0;
    // The payload goes in first, so the assignments below have the last word on the fields they
    // set.
    std::memcpy(rec, payload, kUserPayload);
    float position[3];
    int32_t rotation[3];
    object->GetPosition(position);
    object->GetRotation(rotation);
    for (int i = 0; i < 3; ++i) {
        rec->position[i] = position[i];
        rec->rotation[i] = rotation[i];
    }
    rec->position[3] = 1.0f;
    rec->rotation[3] = 0;
    rec->memberId = -1;
    rec->playerNo = -1;
    rec->leaderMemberId = -1;
    rec->flags = 1;
    rec->area = object->area;
    rec->placementValue = value;
    if (fixed) {
        BmArmyInfo* army = BmGetArmyInfo();
        BmMember* m = nullptr;
        // The vehicle is tried only when no fixed character was given. A character id that finds
        // no member does not fall back to the vehicle, and the leader stays -1.
        if (army && fixedChar >= 0)
            m = army->GetMemberList().FindMemberByCharId(fixedChar);
        else if (army && fixedVehicle >= 0)
            m = army->GetMemberList().FindMemberByVehicleId(fixedVehicle);
        if (m)
            rec->leaderMemberId = m->GetMemberId();
    }
    return 1;
}

void SlgRegisterPlacementPoints(SlgMapDataServer& server) {
    // Results are ignored, so one refused point does not keep the later ones from registering.
    for (int32_t i = 0; i < server.GetCount(); ++i) {
        const SlgMapDataObject* o = server.GetObject(i);
        if (!o->record || (o->flags & kDisabled))
            continue;
        if (o->kind == kNpcPointKind)
            SlgEnNpcUnitPlacementPoint::RegisterPlacement(o);
        else if (o->kind == kUserPointKind)
            SlgEnUserUnitPlacementPoint::RegisterPlacement(o);
    }
}
