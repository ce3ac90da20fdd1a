#pragma once
// The vehicle link of an army member: makes the member a vehicle and computes its parameters
// from the vehicle record, the growth type and the member's level, or, for a vehicle with a
// custom build, from the parts of the current squad's vehicle build.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"

class BmMember;
struct BmVehicleBuild;

class BmVehicleEachInfo {
  public:
    virtual ~BmVehicleEachInfo() = default;
    virtual int Save() { return 1; }
    virtual int Load();

    void Init(BmMemberSave* save, BmMember* owner, bool keep);
    void Term();
    int CreateFromFixed(BmFixedVehicleEntry* entry);
    int CreateFromUnitRecord(const uint8_t* record);
    int CreateById(int32_t vehicleId);
    void ResetForBattle() { ApplyCustomWeapons(); }
    void TakeOver(const BmVehicleEachInfo&) {}

    BmVehicleBuild* GetCustom() const;
    void ApplyCustomWeapons();
    // The computer side's weapons for the member's level set, from the battle's NPC table.
    void ApplyNpcEquipment();

    int32_t GetMaxHp() const;
    float GetShooting() const;
    float GetAvoidance(int32_t direction) const;
    float GetArmor(int32_t direction) const;
    float GetMobility() const;
    float GetConvertValue() const;
    float GetDamageParameter() const;
    float GetBodyFactor() const;
    int32_t GetModelKind() const;
    int32_t GetIconKind() const;
    int32_t GetColumnValue(int32_t slot) const;
    int32_t GetCustomValue() const;
    const char* GetName(int kind) const;

    const uint8_t* GetRecord() const;
    // The vehicle record's 16-bit flag word (bit 0 the record flag, 0x40 the second vehicle
    // class); 0 without a record.
    uint32_t GetRecordFlags() const;
    BmFixedVehicleEntry* GetFixed() const { return fixed_; }
    BmMemberSave* GetSave() const { return save_; }

  private:
    int createWith(int32_t vehicleId);
    void setInitialWeapons(const uint8_t* record);
    const uint8_t* growth() const;

    BmMemberSave* save_ = nullptr;
    BmFixedVehicleEntry* fixed_ = nullptr;
    BmMember* owner_ = nullptr;
};

// Fixed-vehicle entry helpers.
const char* BmFixedVehicleGetCustomName(const BmFixedVehicleEntry* entry, int kind);
// The battle-result values of a fixed vehicle: {value 1, value 2, weapon 1, weapon 2}.
void BmFixedVehicleGetResultValues(const BmFixedVehicleEntry* entry, int32_t out[4]);
BmVehicleEntry* BmGetVehicle(int32_t vehicleId);
const char* BmGetVehicleName(const BmVehicleEntry* entry, int kind);
BmRecordSlot* BmGetVehicleCommonInfo();
BmRecordSlot* BmGetVehicleGrowthType(int32_t id);
