/*
 * Holds what a battle takes from its record data: the detailed mission info, areas, connections,
 * the two influences, strongholds and reinforcements. The Bind calls store pointers into the
 * records, and in places copies of fields, so the records must stay loaded until the matching
 * Unbind. BindDetailedInfo has to come first: it resets the rest, and BindArea needs its map
 * number and variant to name the area's packages. Those packages are resources requested by file
 * name and destroyed on unbinding. The free functions reach this data through the global game info
 * and return null, or -1 for the map number, when it is absent.
 */
#include "tarn/gameinfo/BmBattleInfo.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/yq/YqLog.h"

namespace {

// Takes the handle by reference and zeroes it, so a second call does nothing. Disabling comes
// before destroying.
void destroyPackage(uint64_t& id) {
    if (!id)
        return;
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        rs->DisableResource(id);
        rs->DestroyResource(id);
    }
    id = 0;
}

}  // namespace

// Returns a pointer into the given path, with both slash kinds accepted: "a\b/c.qze" gives
// "c.qze", and a path ending in a slash gives an empty string.
const char* BmGetFileName(const char* path) {
    if (!path)
        return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

BmBattleInfo* BmGetBattleInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg.battleInfo : nullptr;
}

// Package handles are set to 0 without destroying what they name, so bound areas and the mission
// package have to be released before this runs.
void BmBattleInfo::Reset() {
    detailedInfo = nullptr;
    missionEntry = nullptr;
    std::memset(testInfo, 0, sizeof(testInfo));
    missionPackage = 0;
    fixedVehicleSlot = fixedVehicleId = -1;
    defaultHeading = 0;
    suppressMask = 0;
    sideRelation = 1;
    for (BmBattleArea& a : areas)
        a.Reset();
    influences[0].ResetAs(0);
    influences[1].ResetAs(1);
    for (const uint8_t*& c : areaConnections)
        c = nullptr;
    npcTable.Reset();
    for (BmStrongholdEntry& e : strongholds)
        e.Reset();
    for (BmReinforceEntry& e : reinforcements)
        e.Reset();
    strongholdCount = reinforcementCount = areaConnectionCount = 0;
    result.Reset();
}

// Drops the links to records but leaves the areas alone; their packages go through UnbindArea.
void BmBattleInfo::Clear() {
    result.ClearLinks();
    npcTable.Unbind();
    for (BmReinforceEntry& e : reinforcements) {
        e.UnbindSource();
        e.reinforcement = nullptr;
    }
    reinforcementCount = 0;
    for (BmStrongholdEntry& e : strongholds) {
        e.UnbindSource();
        e.stronghold = nullptr;
    }
    strongholdCount = 0;
    for (const uint8_t*& c : areaConnections)
        c = nullptr;
    areaConnectionCount = 0;
    for (BmInfluenceInfo& i : influences)
        i.Unbind();
    detailedInfo = nullptr;
    missionEntry = nullptr;
    fixedVehicleSlot = fixedVehicleId = -1;
}

void BmInfluenceInfo::Reset() {
    std::memset(phase, 0, sizeof(phase));
    side = -1;
    phaseValue = -1;
    number = -1;
    bound = 0;
}

void BmInfluenceInfo::ResetAs(int8_t influence) {
    Reset();
    number = influence;
    // Bound without save storage, unlike the army's unit group, and with this influence as its
    // owner.
    group.Bind(nullptr, this);
}

void BmInfluenceInfo::Unbind() {
    group.Unbind();
    bound = 0;
}

void BmInfluenceInfo::Bind(const uint8_t* record) {
    // A second bind is reported, after which the new record replaces the old values.
    if (bound)
        ErrorDialogPrintf(10023, "%d", static_cast<int>(number));
    // Copied, so GetCountryId reads its word from here and needs no pointer to the record.
    std::memcpy(phase, record, sizeof(phase));
    phaseValue = BmRd32(record, 12);
    bound = 1;
    side = BmRd8(record, 35);
}

int32_t BmInfluenceInfo::GetCountryId() const {
    return bound ? BmRd32(phase, 4) : 0;
}

// Equal arguments give 2 before anything else is checked, even two values outside 0 and 1. The
// pair 0 and 1 gives the mission's relation in either order, and other pairs give 0.
int32_t BmBattleInfo::GetSideRelation(int8_t a, int8_t b) const {
    if (a == b)
        return 2;
    if ((a == 0 && b == 1) || (a == 1 && b == 0))
        return sideRelation;
    return 0;
}

int32_t BmBattleInfo::CountBoundInfluences() const {
    return (influences[0].bound != 0) + (influences[1].bound != 0);
}

BmInfluenceInfo* BmGetInfluenceInfo(int8_t influence) {
    BmBattleInfo* b = BmGetBattleInfo();
    return b && influence >= 0 && influence < 2 ? &b->influences[influence] : nullptr;
}

BmInfluenceInfo* BmGetActiveInfluenceInfo() {
    const int32_t phase = BmGetActiveBattlePhase();
    // Phases 0 and 1 double as influence numbers; in other phases no influence is active.
    return phase >= 0 && phase <= 1 ? BmGetInfluenceInfo(static_cast<int8_t>(phase)) : nullptr;
}

BmUnitGroup* BmGetInfluenceGroup(int8_t influence) {
    BmInfluenceInfo* info = BmGetInfluenceInfo(influence);
    return info ? &info->group : nullptr;
}

BmUnitGroup* BmGetActiveInfluenceGroup() {
    BmInfluenceInfo* info = BmGetActiveInfluenceInfo();
    return info ? &info->group : nullptr;
}

int32_t BmGetMapNumber() {
    const BmBattleInfo* b = BmGetBattleInfo();
    return b && b->detailedInfo ? BmRd8(b->detailedInfo, 445) : -1;
}

// Picks one of two variant words: the one at 24 if the script flag numbered at 20 is nonzero,
// otherwise the one at 16. With flag number 3 set and 2 stored at 24, the variant is 2, the letter
// c in file names. A value outside 0..6 gives -1.
int32_t BmBattleInfo::GetMapVariant() const {
    if (!detailedInfo)
        return 0;
    const int32_t flag = BmRd32(detailedInfo, 20);
    int set = 0;
    // A negative number means that no flag is tied to the map, so the word at 16 applies.
    if (flag >= 0) {
        ScriptValue v;
        ScriptGetFlag(&v, ScriptParamManager::kGame, flag);
        // The kind is tested before the value is read; anything but an int or a float counts as
        // not set.
        set = (v.Kind() == ScriptValue::kInt || v.Kind() == ScriptValue::kFloat) && v.GetInt() != 0;
    }
    const int32_t variant = BmRd32(detailedInfo, set ? 24 : 16);
    return variant >= 0 && variant <= 6 ? variant : -1;
}

// Searches the five areas in a circle from a 0-based index and returns the next one with a record,
// or the start when there is none.
int32_t BmBattleInfo::FindNextArea(int32_t area, int upward) const {
    for (int32_t step = 1; step <= 5; ++step) {
        // The added 5 is needed because % keeps the sign in C++: going down from 0 gives -1, which
        // becomes 4.
        const int32_t i = (((upward ? area + step : area - step) % 5) + 5) % 5;
        if (areas[i].record)
            return BmRd8(areas[i].record, 8) - 1;
    }
    return area;
}

void BmBattleArea::Reset() {
    record = nullptr;
    groundPackage = setPackage = 0;
    for (auto& f : flags)
        f[0] = f[1] = 0;
}

// Spreads the low eight bits of the record's first halfword into flags, with the same value for
// both influences; without a record they are all off.
void BmBattleArea::UpdateFlags(int32_t turnNumber) {
    const uint16_t bits = record ? static_cast<uint16_t>(BmRd16(record, 0)) : 0;
    for (int32_t i = 0; i < 8; ++i) {
        int32_t on = (bits >> i) & 1;
        // Flag 5 holds on odd turns only: bits 0x21 set flags 0 and 5 on turn 3 but just flag 0 on
        // turn 4.
        if (i == 5 && turnNumber % 2 == 0)
            on = 0;
        flags[i][0] = flags[i][1] = on;
    }
}

int BmBattleArea::IsFlagSet(int32_t flag, int32_t influence) const {
    return flag >= 0 && flag < 8 && influence >= 0 && influence < 2 && flags[flag][influence];
}

BmBattleArea* BmGetBattleArea(int8_t area) {
    BmBattleInfo* b = BmGetBattleInfo();
    return b && area >= 0 && area < 5 ? &b->areas[area] : nullptr;
}

// The area's ground and set packages are named after the map, its variant and the area.
void BmBattleInfo::BindArea(const uint8_t* r) {
    // Area numbers in records run from 1 to 5, while the array is indexed from 0.
    const int8_t number = BmRd8(r, 8);
    if (number < 1 || number > 5) {
        YqPrintError("[ERROR][GameInfo] BattleAreaInfo: Invalid area no.\n");
        return;
    }
    BmBattleArea& a = areas[number - 1];
    // Ground and set choose separately between a test file, named by mission, and a map file,
    // named by map and variant.
    const bool testGround = BmRd32(r, 12) != 0;
    const bool testSet = BmRd32(r, 16) != 0;
    // The variant letter comes from the detailed info; an index past "abcdefg" names nothing.
    const int32_t v = GetMapVariant();
    // Checked before the old record is touched, so a bad variant leaves an earlier binding in
    // place.
    if (v < 0) {
        YqPrintError("[ERROR][GameInfo] BattleAreaInfo: Invalid map variant.\n");
        return;
    }
    if (a.record) {
        // The record is replaced; its packages go with it rather than staying loaded unowned.
        ErrorDialogPrintf(10024, "%d", static_cast<int>(number));
        destroyPackage(a.groundPackage);
        destroyPackage(a.setPackage);
    }
    a.record = r;
    const int32_t mission = BmGetMissionId();
    const int32_t map = detailedInfo ? BmRd8(detailedInfo, 445) : 0;
    const char variant = v >= 0 ? "abcdefg"[v] : 'a';
    char name[32];
    // Map 7 with variant 2 and area 3 gives "tmap_ground_07c_03.qze"; mission 12 with a test
    // ground gives "test_ground_012_03.qze".
    if (testGround)
        std::snprintf(name, sizeof(name), "test_ground_%03d_%02d.qze", static_cast<int>(mission),
                      static_cast<int>(number));
    else
        std::snprintf(name, sizeof(name), "tmap_ground_%02d%c_%02d.qze", static_cast<int>(map),
                      variant, static_cast<int>(number));
    a.groundPackage = RcsvCreateResource(12, RcsvGetRootName(testGround ? 1 : 0), name);
    if (testSet)
        std::snprintf(name, sizeof(name), "test_set_%03d_%02d.qze", static_cast<int>(mission),
                      static_cast<int>(number));
    else
        std::snprintf(name, sizeof(name), "tmap_set_%02d%c_%02d_%02d.qze", static_cast<int>(map),
                      variant, static_cast<int>(number), static_cast<int>(BmRd8(r, 9)));
    // The map's set name ends in one more number, the record's byte 9: for a 1 there, the same
    // area gives "tmap_set_07c_03_01.qze".
    a.setPackage = RcsvCreateResource(12, RcsvGetRootName(testSet ? 1 : 0), name);
}

void BmBattleInfo::UnbindArea(const uint8_t* r) {
    const int8_t number = BmRd8(r, 8);
    if (number < 1 || number > 5) {
        YqPrintError("[ERROR][GameInfo] BattleAreaInfo: Invalid area no.\n");
        return;
    }
    BmBattleArea& a = areas[number - 1];
    destroyPackage(a.groundPackage);
    destroyPackage(a.setPackage);
    a.record = nullptr;
}

void BmBattleInfo::BindAreaConnection(const uint8_t* r) {
    // Connections past the sixteenth are ignored without a message.
    if (areaConnectionCount < 16)
        areaConnections[areaConnectionCount++] = r;
}

void BmBattleInfo::UnbindAreaConnection(const uint8_t* r) {
    for (const uint8_t*& c : areaConnections)
        if (c == r) {
            // Leaves a gap and does not lower the count, so code that walks the array must skip
            // null entries.
            c = nullptr;
            return;
        }
}

BmStrongholdEntry* BmBattleInfo::FindStronghold(int32_t id) {
    // Unbound entries keep their place below the count, so the record is checked before its id is
    // read.
    for (int32_t i = 0; i < strongholdCount; ++i)
        if (strongholds[i].record && strongholds[i].GetRecordId() == id)
            return &strongholds[i];
    return nullptr;
}

BmReinforceEntry* BmBattleInfo::FindReinforcement(int32_t id) {
    for (int32_t i = 0; i < reinforcementCount; ++i) {
        BmReinforceEntry& e = reinforcements[i];
        // Also needs the map object, so a bound reinforcement is not found until the map has set
        // one.
        if (e.record && e.mapObject && e.GetRecordId() == id)
            return &e;
    }
    return nullptr;
}

void BmBattleInfo::BindStronghold(const uint8_t* r) {
    if (strongholdCount >= 24)
        return;
    // The count grows with each bind and falls only in Clear or Reset; a slot freed by
    // UnbindStronghold is not used again.
    BmStrongholdEntry& e = strongholds[strongholdCount++];
    e.stronghold = r;
    e.BindSource(r);
}

// Found by the record itself: an entry is released with its package whether or not the map
// has set its map object yet.
void BmBattleInfo::UnbindStronghold(const uint8_t* r) {
    for (int32_t i = 0; i < strongholdCount; ++i)
        if (strongholds[i].record == r) {
            strongholds[i].UnbindSource();
            strongholds[i].stronghold = nullptr;
        }
}

void BmBattleInfo::BindReinforcement(const uint8_t* r) {
    if (reinforcementCount >= 16)
        return;
    BmReinforceEntry& e = reinforcements[reinforcementCount++];
    e.reinforcement = r;
    e.BindSource(r);
    // An entry that brings no units of either sort is reported but stays bound.
    if (e.kindCount == 0 && e.fixedCount == 0)
        ErrorDialogPrintf(10528, "%d", static_cast<int>(BmRd32(r, 112)));
}

void BmBattleInfo::UnbindReinforcement(const uint8_t* r) {
    for (int32_t i = 0; i < reinforcementCount; ++i)
        if (reinforcements[i].record == r) {
            reinforcements[i].UnbindSource();
            reinforcements[i].reinforcement = nullptr;
        }
}

void BmBattleInfo::BindDetailedInfo(const uint8_t* r) {
    // Has to be tested before Reset, which clears the pointer.
    if (detailedInfo)
        ErrorDialogPrintf(10022, "%s", "");
    // Must precede the assignments below, as it would wipe them.
    Reset();
    detailedInfo = r;
    BmGameInfo* gi = g_pBmGameInfo;
    missionEntry = gi ? gi->GetMissionEntry(-1) : nullptr;
    suppressMask = r[444];
    sideRelation = BmRd32(r, 248);
    defaultHeading = BmDegreesToAngle(BmRdF(r, 44));
    const char* path = BmRecordText(static_cast<uint32_t>(BmRd32(r, 232)));
    if (path && *path)
        missionPackage = RcsvCreateResource(12, RcsvGetRootName(BmRd32(r, 228) == 0 ? 0 : 1),
                                            BmGetFileName(path));
    // Copies the five words at 200 to 216 so that ChangeCharId can replace one without writing to
    // the record.
    for (int i = 0; i < 5; ++i)
        characterSlots[i] = BmRd32(r, 200 + 4 * static_cast<uint32_t>(i));
    fixedVehicleSlot = BmRd32(r, 220);
    fixedVehicleId = BmRd32(r, 224);
    const int8_t b = BmRd8(r, 447);
    // A byte outside 0..4 keeps the value set by an earlier mission, which Reset does not reach.
    if (b >= 0 && b <= 4 && gi)
        gi->slg.detailedInfoByte = b;
}

void BmBattleInfo::UnbindDetailedInfo() {
    if (!detailedInfo)
        return;
    destroyPackage(missionPackage);
    // Also nulls detailedInfo, so a repeated call returns early.
    Clear();
}

// Looks slotId up among the five ids at 180 to 196 and changes the character in the slot of the
// same index; returns 0 when the id is not there.
int BmBattleInfo::ChangeCharId(int32_t slotId, int32_t charId) {
    if (!detailedInfo)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (BmRd32(detailedInfo, 180 + 4 * static_cast<uint32_t>(i)) == slotId) {
            characterSlots[i] = charId;
            return 1;
        }
    return 0;
}

const char* BmBattleInfo::GetMissionFileName() const {
    if (!detailedInfo)
        return nullptr;
    const char* path = BmRecordText(static_cast<uint32_t>(BmRd32(detailedInfo, 240)));
    return path && *path ? BmGetFileName(path) : nullptr;
}

int32_t BmBattleInfo::GetGuestMemberId() const {
    const int32_t id = detailedInfo ? BmRd32(detailedInfo, 432) : -1;
    // All negative ids are returned as -1, so callers have one value to test for.
    return id < 0 ? -1 : id;
}

// Compares with the copied slots, so changes made by ChangeCharId count.
int BmBattleInfo::IsParticipant(int32_t charId) const {
    if (!detailedInfo)
        return 0;
    for (int32_t c : characterSlots)
        if (c == charId)
            return 1;
    return 0;
}

// Reads a table of three rows with five words each, 20 bytes to a row. For the victory table at
// 272, row 1 and index 2 lie at 272 + 20 + 8 = 300. A bad index gives 0, which a stored value may
// be as well.
int32_t BmBattleInfo::conditionValue(uint32_t base, int32_t index, int32_t row) const {
    if (!detailedInfo || index < 0 || index > 4 || row < 0 || row > 2)
        return 0;
    return BmRd32(detailedInfo,
                  base + 20 * static_cast<uint32_t>(row) + 4 * static_cast<uint32_t>(index));
}

int32_t BmBattleInfo::GetVictoryConditionValue(int32_t index, int32_t row) const {
    return conditionValue(272, index, row);
}

int32_t BmBattleInfo::GetDefeatConditionValue(int32_t index, int32_t row) const {
    return conditionValue(372, index, row);
}

// Returns -1 for a bad index or missing info, where the value getters return 0. The five words end
// at 271, just before the victory values.
int32_t BmBattleInfo::GetVictoryCondition(int32_t index) const {
    return detailedInfo && index >= 0 && index <= 4
               ? BmRd32(detailedInfo, 252 + 4 * static_cast<uint32_t>(index))
               : -1;
}

// The defeat words are laid out the same way, 100 bytes further on: conditions from 352 and values
// from 372.
int32_t BmBattleInfo::GetDefeatCondition(int32_t index) const {
    return detailedInfo && index >= 0 && index <= 4
               ? BmRd32(detailedInfo, 352 + 4 * static_cast<uint32_t>(index))
               : -1;
}
