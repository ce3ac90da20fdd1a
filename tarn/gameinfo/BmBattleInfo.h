#pragma once
// The battle set-up of the current mission: the bound detailed-info record with the mission's
// victory and defeat conditions, its character slots, heading, flag suppress mask and side
// relation, the mission test record and the mission package it names; the two influences with
// their unit groups, the five battle areas with their packages and area flags, the area
// connections, strongholds and reinforcements, the computer side's equipment and the result.
#include <cstdint>

#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmNpcTable.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/gameinfo/BmUnitGroup.h"

struct BmMissionEntry;

// One of the two influences of the battle: a copy of its bound battle-phase record.
struct BmInfluenceInfo {
    uint8_t phase[48] = {};
    BmUnitGroup group;
    int8_t side = -1;
    int32_t phaseValue = -1;
    int8_t number = -1;
    int32_t bound = 0;

    void Reset();
    void ResetAs(int8_t influence);
    // Empties the group; phase record, side and number stay.
    void Unbind();
    void Bind(const uint8_t* record);
    // The phase record's country (0 while unbound).
    int32_t GetCountryId() const;
};

// A battle area: its bound record and the eight area flags, one copy per influence.
struct BmBattleArea {
    const uint8_t* record = nullptr;
    uint64_t groundPackage = 0;
    uint64_t setPackage = 0;
    int32_t flags[8][2] = {};

    void Reset();
    // The record's flag bits; flag 5 holds only on odd turns.
    void UpdateFlags(int32_t turnNumber);
    int IsFlagSet(int32_t flag, int32_t influence) const;
};

class BmBattleInfo {
  public:
    virtual ~BmBattleInfo() = default;
    virtual int IsValid() const { return 1; }
    virtual int IsReady() const { return 1; }

    void Reset();
    void Clear();
    void BindDetailedInfo(const uint8_t* record);
    void UnbindDetailedInfo();
    // Sets the current character of the slot whose id is `slotId`; 0 when no slot has it.
    int ChangeCharId(int32_t slotId, int32_t charId);
    const char* GetMissionFileName() const;
    // The battle's event script: the mission's second file (null for none).
    const char* GetEventScriptName() const { return GetMissionFileName(); }
    // The battle's guest member (the detailed info's int32 at 432): -1 for none, a negative id
    // or without a detailed info.
    int32_t GetGuestMemberId() const;
    // The mission's detail text. The detailed info's layout holds no place for it, so every
    // battle answers none (null) and the screens show their placeholder.
    const char* GetMissionDetailText() const { return nullptr; }
    // Whether a character takes part in the battle (one of the five character slots).
    int IsParticipant(int32_t charId) const;
    int32_t GetVictoryConditionValue(int32_t index, int32_t row) const;
    int32_t GetDefeatConditionValue(int32_t index, int32_t row) const;
    int32_t GetVictoryCondition(int32_t index) const;
    int32_t GetDefeatCondition(int32_t index) const;
    // The map variant (0 = 'a') the area packages and maps are named by: the detailed info's
    // second variant while its script flag is set, else its first (0 without a detailed info);
    // -1 for an index outside the seven letters.
    int32_t GetMapVariant() const;
    // The area index (0..4) of the next bound area from `area` upward or downward; `area`
    // when none is bound.
    int32_t FindNextArea(int32_t area, int upward) const;
    BmStrongholdEntry* FindStronghold(int32_t id);
    BmReinforceEntry* FindReinforcement(int32_t id);
    // Whether battle area 0-4 is bound (used by the mission).
    int HasArea(int32_t area) const {
        return area >= 0 && area < 5 && areas[area].record != nullptr;
    }
    // 2 for one side, the mission's relation between sides 0 and 1, 0 otherwise.
    int32_t GetSideRelation(int8_t a, int8_t b) const;
    int32_t CountBoundInfluences() const;
    void BindArea(const uint8_t* record);
    void UnbindArea(const uint8_t* record);
    void BindAreaConnection(const uint8_t* record);
    void UnbindAreaConnection(const uint8_t* record);
    void BindStronghold(const uint8_t* record);
    void UnbindStronghold(const uint8_t* record);
    void BindReinforcement(const uint8_t* record);
    void UnbindReinforcement(const uint8_t* record);
    // The empty hooks of battle start and end.
    void OnStartBattle() {}
    void OnEndBattle() {}

    const uint8_t* detailedInfo = nullptr;
    BmMissionEntry* missionEntry = nullptr;
    uint8_t testInfo[64] = {};
    uint64_t missionPackage = 0;
    int32_t characterSlots[5] = {};
    // The mission's fixed vehicle: its slot word (used when not negative) and vehicle id.
    int32_t fixedVehicleSlot = -1;
    int32_t fixedVehicleId = -1;
    int32_t defaultHeading = 0;
    uint8_t suppressMask = 0;
    int32_t sideRelation = 1;
    BmBattleArea areas[5];
    BmInfluenceInfo influences[2];
    const uint8_t* areaConnections[16] = {};
    int8_t areaConnectionCount = 0;
    BmNpcTable npcTable;
    BmStrongholdEntry strongholds[24];
    int8_t strongholdCount = 0;
    BmReinforceEntry reinforcements[16];
    int8_t reinforcementCount = 0;
    BmBattleResult result;

  private:
    int32_t conditionValue(uint32_t base, int32_t index, int32_t row) const;
};

BmBattleInfo* BmGetBattleInfo();
// Whether the current battle information binds area 0-4 (0 without battle information).
inline int BmBattleInfoHasArea(int32_t area) {
    const BmBattleInfo* info = BmGetBattleInfo();
    return info ? info->HasArea(area) : 0;
}
// The influence entry 0 or 1 (null otherwise or without battle information).
BmInfluenceInfo* BmGetInfluenceInfo(int8_t influence);
// The battle area 0..4 (null otherwise or without battle information).
BmBattleArea* BmGetBattleArea(int8_t area);
BmInfluenceInfo* BmGetActiveInfluenceInfo();
BmUnitGroup* BmGetInfluenceGroup(int8_t influence);
BmUnitGroup* BmGetActiveInfluenceGroup();
// Byte 445 of the bound detailed info; -1 without battle information or detailed info.
int32_t BmGetMapNumber();
// The part of a path after its last "\" or "/"; the whole text without either; null for null.
const char* BmGetFileName(const char* path);
