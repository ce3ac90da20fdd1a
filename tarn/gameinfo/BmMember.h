#pragma once
// An army member: one soldier or one vehicle bound to its 52-byte save slice, with its
// character and vehicle links, five weapon slots, eight potential slots and the battle-time
// state from which its battle values are computed.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMemberChar.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"

class BmMemberList;
struct BmBattleArea;
class BmSlgPlayer;
struct BmVehicleBuild;

class BmMember {
  public:
    BmMember();
    virtual ~BmMember() = default;
    virtual int Save();
    virtual int Load();
    BmMember(const BmMember&) = delete;
    BmMember& operator=(const BmMember&) = delete;

    // Life cycle.
    void BindSaveSlice(BmMemberSave* slice, BmMemberList* list);
    int CreateFromFixedChar(BmFixedCharEntry* entry);
    int CreateFromFixedVehicle(BmFixedVehicleEntry* entry);
    int CreateFromUnitRecord(const uint8_t* unitRecord);
    int CreateCharacter(int32_t charId);
    int CreateVehicle(int32_t vehicleId);
    void ResetForBattle();
    void TakeOverResults(const BmMember& source);
    void Retire(bool quit);
    int32_t ApplyBattleOutcome(int32_t outcome, bool ownPlayer);

    // State.
    void SetCharacterFlag(int32_t state);
    void SetLevel(int32_t level);
    void ApplyMissionLevel();
    // The battle's mission test record sets the level and the weapon levels by weapon type.
    void ApplyBattleLevels();
    void CountSortie();
    void AssignMemberId();
    void LoadPotentials();

    // Body and movement.
    void ResetHp(bool restore, bool resetMoves, bool clearStatus);
    int32_t ClampHp(int32_t value);
    void SetMoveCount(int32_t moves);
    int32_t GetMaxHp() const;

    // Relations.
    BmSlgPlayer* GetListData() const;
    int32_t GetInfluence() const;
    int32_t GetCountryId() const;
    int32_t GetJobKind() const;
    int HasRecordFlag() const;
    // The flags word of the member's record (a character's word 12, a vehicle's 16-bit word
    // 96); 0 without one.
    uint32_t GetRecordFlags() const;
    int32_t GetSortKey() const;
    // The order of the battle's unit lists, lower first (the army's sort key).
    int32_t GetUnitOrderKey() const { return GetSortKey(); }
    int32_t GetCategory() const;
    const uint8_t* GetFixedRecord() const;
    int HasSpecialFlag() const;

    // Weapon slots (slot -1, or any negative value, is the selected slot).
    BmWeaponEntry* GetWeapon(int32_t slot) const;
    int32_t GetWeaponId(int32_t slot) const;
    int32_t FindWeaponSlotByType(int32_t weaponType) const;
    int32_t GetCountSlot(int32_t slot) const;
    int32_t GetWeaponCountMax(int32_t slot) const;
    int32_t GetWeaponCount(int32_t slot) const;
    int32_t RefillWeaponCount(int32_t slot);
    void RefillWeaponCounts();
    void RestockWeapons();
    int AreWeaponCountsFull() const;
    int32_t ConsumeWeaponCount(int32_t slot, int32_t delta);
    int SelectWeapon(int32_t slot);
    BmWeaponEntry* SelectNextWeapon(bool forward);
    int32_t FindExplosiveSlot() const;
    int CanEquip(int32_t number, int32_t level, bool checkStock) const;
    void SetWeapon(int32_t slot, int32_t code);
    // Puts a weapon into a slot without the equip check (a slot without a bound weapon record
    // stays empty).
    void PutWeapon(int32_t slot, int32_t code);
    void ClearWeapon(int32_t slot);
    int32_t GetColumnValue(int32_t slot) const;

    // Battle values.
    float GetBaseShooting() const;
    float GetBaseAvoidance(int32_t direction) const;
    float GetBaseArmor(int32_t direction) const;
    float GetBaseMobility() const;
    float GetShotBonus() const;
    float GetAvoidBonus(int32_t direction) const;
    float GetArmorBonus(int32_t direction) const;
    float GetMobilityBonus() const;
    float GetPowerVsPersonBase(int32_t slot) const;
    float GetPowerVsPersonBonus(int32_t slot) const;
    float GetPowerVsPerson(int32_t slot) const;
    float GetPowerVsArmorBase(int32_t slot) const;
    float GetPowerVsArmorBonus(int32_t slot) const;
    float GetPowerVsArmor(int32_t slot) const;
    int32_t GetLegAbnormalBase(int32_t slot) const;
    int32_t GetLegAbnormalBonus(int32_t slot) const;
    int32_t GetLegAbnormal(int32_t slot) const;
    int32_t GetAbnormalBonus(int32_t slot) const;
    int32_t GetAbnormal(int32_t slot) const;
    int32_t GetDefLegAbnormal() const;
    int32_t GetDefAbnormal() const;
    int32_t GetShotsPerAttack(int32_t slot) const;
    float GetShootRangeMax(int32_t slot) const;
    float GetProperRange(int32_t slot) const;
    float GetCoeffProperRange(int32_t slot) const;
    float GetHitRangeLimitCoeff(int32_t slot) const;
    float GetMoveBase() const;
    float GetMoveRange() const;
    int32_t GetHavingCp() const;
    int32_t GetLeaderKind() const;
    float GetGroupBonus(int32_t parameter) const;

    // Potentials.
    const BmPotentialEntry* GetPotential(int32_t slot) const;
    void EnablePotential(int32_t slot);
    void DisablePotential(int32_t slot);
    void ClearPotentialCounts();
    int HasPotential(int32_t effectId) const;
    int32_t CountPotential(int32_t effectId) const;
    int32_t GetPotentialLevel(int32_t slot) const;
    int HasPotentialSlot(int32_t slot) const;

    // Orders, statuses and effects.
    void ApplyOrderEffect(const BmOrderEntry* order);
    void ClearOrderEffects();
    int HasStatus(int32_t status) const;
    void SetStatus(int32_t status, bool on);
    int HasPotentialFlag(int32_t flag) const;
    int HasNegativeEffect() const;
    int32_t GetEffectDuration(int32_t kind) const;
    void SetEffectDuration(int32_t kind, int32_t value);
    void AddEffectDuration(int32_t kind, int32_t delta);
    void ClearEffects(bool keepRaises);
    int32_t GetFlagCounter(int32_t flag) const;

    // Accessors.
    BmMemberSave* GetSave() const { return save_; }
    BmMemberList* GetList() const { return list_; }
    bool IsInUse() const { return save_ && save_->inUse == 1; }
    bool IsCharacter() const { return save_ && save_->kind == 0; }
    bool IsVehicle() const { return save_ && save_->kind == 1; }
    int32_t GetMemberId() const { return save_ ? save_->memberId : -1; }
    int32_t GetLevel() const { return save_ ? save_->level : 0; }
    int32_t GetState() const { return save_ ? save_->state : 0; }
    int32_t GetCharId() const;
    int32_t GetVehicleId() const;
    // A character's class: its arms kind 0..35 (-1 unset or not a character).
    int32_t GetClassId() const {
        return IsCharacter() && save_->armsKind != 255 ? save_->armsKind : -1;
    }
    // The save's status flags (kBmStatus*); 0 unbound.
    uint32_t GetSaveStatus() const { return save_ ? save_->status : 0u; }
    int32_t GetHp() const { return hp_; }
    void SetHp(int32_t hp) { hp_ = hp; }
    int32_t GetMovesUsed() const { return movesUsed_; }
    // The remaining move of the battle (the move gauge) and the accumulated battle value.
    float GetRemainingMove() const { return movement_; }
    void SetRemainingMove(float move) { movement_ = move; }
    float GetAccumulatedValue() const { return float_; }
    void SetAccumulatedValue(float value) { float_ = value; }
    int IsLeader() const { return flags_ & 1; }
    void SetLeaderMark(bool on);
    uint8_t GetFlags() const { return flags_; }
    // Bit 2 of the flags byte: the member's unit is deployed in the current battle.
    int IsDeployed() const { return (flags_ >> 2) & 1; }
    void SetFlags(uint8_t flags) { flags_ = flags; }
    uint32_t GetStatusBits() const { return status_; }
    void SetBuddyBits(uint32_t bits) { buddy_ = bits; }
    // Bit k: the buddy effect of arms category k holds.
    uint32_t GetBuddyBits() const { return buddy_; }
    int8_t GetSelectedSlot() const { return selected_; }
    int8_t GetBattleState() const { return battleState_; }
    // The battle area the member's unit stands in (-1 none) and that area's entry.
    int8_t GetBattleAreaIndex() const { return battleArea_; }
    void SetBattleAreaIndex(int8_t area) { battleArea_ = area; }
    BmBattleArea* GetBattleArea() const;
    void SetBattleState(int8_t state) { battleState_ = state; }
    uint8_t GetRetireTurn() const { return retireTurn_; }
    int16_t GetPotentialSum(int i) const { return potentialSums_[i]; }
    int16_t GetOrderBonus(int i) const { return orderBonus_[i]; }
    uint64_t GetOrderMask() const { return orderMask_; }
    uint8_t GetPotentialMask() const { return potentialMask_; }
    BmMemberChar& Char() { return char_; }
    const BmMemberChar& Char() const { return char_; }
    BmVehicleEachInfo& Vehicle() { return vehicle_; }
    const BmVehicleEachInfo& Vehicle() const { return vehicle_; }
    const BmWeaponSlot& Slot(int32_t i) const { return weapons_[i]; }
    // The next member of the same unit-group bucket.
    BmMember* GetGroupLink() const { return groupLink_; }
    void SetGroupLink(BmMember* next) { groupLink_ = next; }

  private:
    friend class BmMemberList;
    friend class BmArmyMemberList;
    friend class BmSlgPlayerMemberList;
    int32_t resolveSlot(int32_t slot) const;
    void clearRuntime();
    // The state a battle starts without (orders, bonuses, counters, flags).
    void clearBattleState();
    void refreshCounts();
    void loadSlotWeapon(int32_t slot);
    int createCommon(int32_t kind);
    int finishCreate();
    // The end of a creation from a fixed record (its word 12 holds the character flags).
    int finishFixedCreate(const uint8_t* fixed);
    void raiseFlags(int32_t kind, int32_t delta);
    float flagRate(int32_t flag, uint32_t offset) const;
    float areaShotRate() const;
    void countRetirement();
    float buddyPair(int32_t k) const;
    const BmVehicleBuild* build() const;

    uint64_t orderMask_ = 0;
    uint32_t orderExtra_ = 0;
    BmMemberChar char_;
    BmVehicleEachInfo vehicle_;
    BmWeaponSlot weapons_[5];
    BmMemberSave* save_ = nullptr;
    BmMemberList* list_ = nullptr;
    BmMember* groupLink_ = nullptr;
    uint32_t word_ = 0;
    int32_t hp_ = 0;
    float movement_ = 0.0f;
    uint32_t status_ = 0;
    uint32_t buddy_ = 0;
    float float_ = 0.0f;
    int16_t value16_ = 0;
    int16_t potentialSums_[8] = {};
    int16_t orderBonus_[6] = {};
    int16_t potentialNumbers_[4] = {-1, -1, -1, -1};
    uint8_t potentialLevels_[4] = {};
    int8_t counts_[5] = {};
    int8_t selected_ = 0;
    uint8_t retireTurn_ = 0;
    uint8_t outcomeFlag_ = 0;
    uint8_t byteAfter_ = 0;
    int8_t movesUsed_ = 0;
    int8_t battleArea_ = -1;
    int8_t durations_[24] = {};
    int8_t flagCounters_[14] = {};
    uint8_t potentialMask_ = 0;
    int8_t battleState_ = 0;
    uint8_t flags_ = 0;
};

// Units' helpers the battle values use: the extra range of a weapon type (800 for type 19, also
// the fixed mobility of status 19, else 0); a potential's rate (its table entry's percentage
// `index` x 0.01 when enabled, else the built-in default; 0 for -1 or without game information);
// the sum of the rates a member's potentials give a weapon type (a fraction; 0.5 is +50 %).
float BmGetWeaponExtraRange(int32_t weaponType);
float BmGetPotentialRate(int32_t potentialId, int32_t index);
float BmSumWeaponPotentialRates(const BmMember* member, int32_t weaponType);
