#pragma once
// The character link of an army member: which character it is, its job, arms kind, clothes,
// default weapons and character potential slots, and the soldier parameters computed from the
// character, job, arms-kind, growth-type and clothes records. Its state is the character part
// of the member's save slice.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"

class BmMember;

class BmMemberChar {
  public:
    BmMemberChar();
    virtual ~BmMemberChar() = default;
    virtual int Save() { return 1; }
    virtual int Load();

    void Init(BmMemberSave* save, BmMember* owner, bool keep);
    int BindFixed(BmFixedCharEntry* entry);
    int BindArmsKindRecord(const uint8_t* record);
    int BindArmsKind(int32_t armsKind);
    void SetArmsKind(int32_t armsKind);
    void SetClothes(int32_t packed);
    int CanWearClothes(int32_t clothes, int32_t level, int check) const;
    void SetDefaultClothes();
    void SetDefaultWeapons();
    // The computer side's weapons and clothes for the member's level set, from the battle's
    // NPC table (a custom-equipment record keeps its own).
    void ApplyNpcEquipment();
    void RebuildPotentials();
    int SetPotentialSlot(int32_t index, int32_t potential);
    int32_t GetPotentialSlot(int32_t index) const;
    int32_t GetFixedState() const;
    int32_t GetCountryId() const;
    int32_t GetMemberId() const;
    const char* GetName(int kind) const;
    int32_t GetColumnValue(int32_t index) const;
    int32_t GetDefaultWeapon(int32_t index) const;
    int32_t GetDefaultWeaponValue(int32_t index) const;
    void MarkArmsKindUsed(int32_t armsKind);
    int IsArmsKindUsed(int32_t armsKind) const;
    void CopyUsedBits(const BmMemberChar& other);

    int32_t GetMaxHp() const;
    float GetShooting() const;
    float GetAvoidance(int32_t direction) const;
    float GetMobility() const;
    float GetArmor(int32_t direction) const;
    int32_t GetDefLegAbnormal() const;
    int32_t GetDefAbnormal() const;
    float GetDamageParameter() const;

    BmCharacterEntry* GetCharacter() const;
    const uint8_t* GetArmsKindRecord() const;
    const uint8_t* GetJobRecord() const;
    BmFixedCharEntry* GetFixed() const { return fixed_; }
    BmMemberSave* GetSave() const { return save_; }
    const BmClothesRef& GetClothes() const { return clothes_; }
    // The fixed entry's custom record when its custom-parameter (`flagOffset` 52) or
    // custom-equipment (108) flag is set.
    const uint8_t* CustomWith(uint32_t flagOffset) const;

  private:
    int32_t scaled(uint32_t customOffset, uint32_t fixedBase, uint32_t jobBase, uint32_t growthByte,
                   uint32_t factorOffset, float* out) const;
    int32_t usedBit(int32_t armsKind) const;
    // The clothes worn, when their entry has a record.
    const BmClothesEntry* wornClothes() const;

    BmClothesRef clothes_;
    BmMemberSave* save_ = nullptr;
    BmFixedCharEntry* fixed_ = nullptr;
    BmMember* owner_ = nullptr;
    int16_t potentials_[4] = {-1, -1, -1, -1};
};
