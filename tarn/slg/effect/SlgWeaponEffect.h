#pragma once
// A weapon's effects by its effect type: the fire, shot and hit effects of the weapon effect
// table, the stop record of a shot's effect, the weapon's effect class and the hit kind of a
// shot. Pure lookups on constant tables.
#include <cstdint>
#include <initializer_list>

// What the effects read of a weapon's information record.
struct SlgWeaponEffectInfo {
    int32_t effectType = 0;
    uint32_t flags = 0;  // bit 1: the second variant of the fire and hit effects
    int32_t subKind = 0;
};

struct WeaponEffectParam {
    int32_t fire;
    int32_t shot;
    int32_t hit;
};

struct ShotEffectStop {
    int32_t fade;
    float time;
    int32_t fadeColour;
    int32_t stopEmission;
};

// The row of an effect type; row 0 (all -1) for type 0 and every error. Never null.
const WeaponEffectParam* SlgGetWeaponEffectParam(int32_t effectType);
// 0 when out is null; else 1 with out filled (all zero for a null weapon or another shot).
int SlgGetShotEffectStop(const SlgWeaponEffectInfo* weapon, ShotEffectStop* out);
// 0 .. 5 by effect type; 5 for a null weapon.
int32_t SlgGetWeaponEffectClass(const SlgWeaponEffectInfo* weapon);
// 1 .. 11.
int32_t SlgGetHitKind(const SlgWeaponEffectInfo* weapon, int32_t targetType, int32_t mode,
                      int32_t value, int32_t flag);
// The general kind of a class-3 weapon's hit.
int32_t SlgGetClass3HitKind(int32_t effectType, int32_t hitKind);

// Whether v is one of the listed values.
inline bool SlgIsOneOf(int32_t v, std::initializer_list<int32_t> list) {
    for (int32_t x : list)
        if (x == v)
            return true;
    return false;
}
