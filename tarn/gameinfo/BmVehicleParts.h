#pragma once
// Vehicle parts (body, turret, shoulder, armour, backpack, colouring) with the part levels the
// player has obtained, and the vehicle build of a squad: seven part codes and a name at the
// start of the squad's save slice.
#include <cstdint>

#include "tarn/gameinfo/BmGameInfoEntries.h"

class BmVehicleEachInfo;

struct BmVehicleParts {
    uint8_t* save = nullptr;  // one byte per part level 0..9: bit 0 obtained, bit 1 new
    const uint8_t* record = nullptr;
    const uint8_t* typed = nullptr;
    BmRecordSlot* type = nullptr;

    int IsObtained(int32_t level) const;
    void SetObtained(int32_t level);
    void SetNew(int32_t level);
    // The part type (the id of the type record in its slot); -1 without one.
    int32_t GetType() const;

    int32_t GetTurretWeapon(int32_t list, int32_t level) const;
    int32_t GetBodyValue(int32_t level) const;
    int32_t GetShooting(int32_t level) const;
    int32_t GetArmor(int32_t direction, int32_t level) const;
    float GetMobility() const;
    float GetConvertValue() const;
    float GetRangeBonus() const;
    float GetPowerVsPerson() const;
    float GetPowerVsArmor() const;
    int32_t GetCustomValue() const;
    float GetBodyFactor() const;
    int32_t GetDisplayValue() const;
    float GetDisplayFactorBody() const;
    float GetDisplayFactorShoulder() const;
    // No part type of the six tables carries command points or leg abnormality, so a build's
    // sums of them are 0 and a vehicle's command point is its leader mark's alone.
    int32_t GetCommandPoints() const { return 0; }
    int32_t GetLegAbnormal() const { return 0; }
    float GetDamageParameter() const;
    int32_t GetModelKind() const;
    int32_t GetIconKind() const;
};

struct BmVehicleBuild {
    virtual ~BmVehicleBuild() = default;
    virtual int Save() { return 1; }
    virtual int Load();

    void Init(uint8_t* slice);
    void Clear();
    void SetPart(int32_t type, int32_t number);
    int SetName(const char* text);
    int32_t GetCode(int32_t type) const;
    const char* GetName() const;

    int32_t GetBodyValue() const;
    int32_t GetShooting() const;
    int32_t GetArmor(int32_t direction) const;
    float GetMobility() const;
    float GetConvertValue() const;
    float GetRangeBonus() const;
    float GetPowerVsPerson() const;
    float GetPowerVsArmor() const;
    int32_t GetCustomValue() const;
    int32_t GetCommandPoints() const;
    int32_t GetLegAbnormal() const;
    float GetBodyFactor() const;

    uint8_t* save = nullptr;  // 46 bytes: 7 codes, 32-byte name
    BmVehicleParts* parts[7] = {};
    BmVehicleEachInfo* user = nullptr;
};

// Parts numbers 0..390 (taken as 16-bit); null otherwise.
BmVehicleParts* BmGetVehicleParts(int32_t number);
BmRecordSlot* BmGetVehiclePartsType(int32_t type);
// Squads 0..15, -1 for the current squad (taken as signed 8-bit); null otherwise.
BmVehicleBuild* BmGetSquadBuild(int32_t squad);
