#pragma once
// What the damage calculation, the damage manager and the attacks ask of a battle unit, and the
// services of the upper battle folders they reach through hooks (the unit system, the collision
// server, the condition server, the interface, the script server and the effects install them;
// without a hook the call does nothing and answers 0 or null).
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmMember;
class SlgDamageCalc;
struct SlgDamageMessage;

// A battle unit as the damage sees it (the unit classes implement it).
class SlgDamageUnit {
  public:
    virtual ~SlgDamageUnit() = default;
    virtual int32_t GetUnitId() const = 0;
    virtual BmMember* GetDamageMember() const = 0;
    virtual int IsCharacter() const = 0;
    virtual int IsVehicle() const = 0;
    virtual void GetDamagePosition(SvVector* out) const = 0;
    virtual int32_t GetHp() const = 0;
    virtual int32_t GetMaxHp() const = 0;
    virtual void SetHp(int32_t value) = 0;
    virtual int IsDown() const = 0;
    virtual int IsActingUnit() const = 0;
    // 0 front, 1 side, 2 rear from a world point.
    virtual int32_t GetHitDirection(const SvVector* point) = 0;
    // The unit that takes the damage (by default the unit itself).
    virtual SlgDamageUnit* GetDamageReceiver() { return this; }
    // The damage to deal (by default the damage).
    virtual int32_t FilterDamage(SlgDamageUnit*, const SlgDamageCalc*, int32_t damage) {
        return damage;
    }
    virtual int IsDamageProtected() { return 0; }
    virtual float GetInterceptionCoeff() = 0;
    virtual float GetArmorValue(const SlgDamageCalc* calc, int32_t direction) = 0;
    virtual float GetPostureCoeff(const SlgDamageCalc* calc) = 0;
    virtual float GetStrongholdCoeff() = 0;
    virtual float GetAvoidanceCoeff() = 0;
    virtual float GetVsRangeAttackCoeff() = 0;
    virtual float GetCriticalCoeff() = 0;
    virtual float GetFlameCoeff() = 0;
    // "Min Damage" of the member's character or vehicle data.
    virtual int32_t GetMinDamage() const = 0;
    // The mode and partner words of the attack in progress (0, 0 without one).
    virtual int32_t GetAttackMode() const { return 0; }
    virtual int32_t GetAttackPartner() const { return 0; }
    // The blocking condition (condition 0) and any abnormal state.
    virtual int IsInBlockingCondition() = 0;
    virtual int HasCondition(int32_t state) = 0;
    // Gives the unit an abnormal state with a value.
    virtual void AddCondition(int32_t, int32_t) {}
    // The handicap level of the unit's owner (signed; 0 none).
    virtual int32_t GetHandicapLevel() const { return 0; }
    // The unit's data refuses abnormal states.
    virtual int IsAbnormalImmune() const { return 0; }
    // The landform code under the unit (-1 none).
    virtual int32_t GetLandformCode() const = 0;
    virtual uint32_t GetUnitFlagsWord() const = 0;
    // The side byte of the unit's influence (255 none).
    virtual uint8_t GetInfluenceSide() const = 0;
    // A damage was applied: remember who dealt it.
    virtual void RememberAttacker(uint8_t influence, int32_t interception) = 0;
    // The damage notice: 1 when the unit is then blown away.
    virtual int NotifyDamage(const SlgDamageMessage& message, int down) = 0;
};

// The battle services of the upper folders.
struct SlgDamageHooks {
    SlgDamageUnit* (*findUnit)(int32_t unitId);
    // A battle debug menu item (0: off or no debug menu).
    int (*debugValue)(const char* name);
    // The battle interface's notice (92 after a damage).
    void (*notice)(int32_t notice, int32_t value);
    // An event script holds the player's control.
    int (*eventActive)();
    // Hands an abnormal state to the condition server (with the "from an acting unit" mark).
    void (*addCondition)(int32_t unitId, int32_t state, int fromActing);
    // Mission loss check of an influence: units left with members (1 when any).
    int (*influenceHasUnits)(int32_t influence);
};
// Each installer sets its own fields: a null field keeps what is installed.
void SlgSetDamageHooks(const SlgDamageHooks& hooks);
void SlgClearDamageHooks();
const SlgDamageHooks& SlgGetDamageHooks();

SlgDamageUnit* SlgDamageFindUnit(int32_t unitId);
int SlgDamageDebugOn(const char* name);
