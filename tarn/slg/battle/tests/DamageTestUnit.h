#pragma once
// A stand-in battle unit for the damage's tests and benchmarks: what the unit classes answer the
// damage, set by the caller, and the units by id that the damage hooks find.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/battle/SlgDamageUnit.h"

namespace damagetest {

class Unit : public SlgDamageUnit {
  public:
    int32_t GetUnitId() const override { return id; }
    BmMember* GetDamageMember() const override { return member; }
    int IsCharacter() const override { return character; }
    int IsVehicle() const override { return !character; }
    void GetDamagePosition(SvVector* out) const override { *out = position; }
    int32_t GetHp() const override { return hp; }
    int32_t GetMaxHp() const override { return maxHp; }
    void SetHp(int32_t v) override { hp = std::clamp(v, 0, maxHp); }
    int IsDown() const override { return hp == 0; }
    int IsActingUnit() const override { return acting; }
    int32_t GetHitDirection(const SvVector*) override { return direction; }
    int IsDamageProtected() override { return protectedUnit; }
    float GetInterceptionCoeff() override { return 1.0f; }
    float GetArmorValue(const SlgDamageCalc*, int32_t d) override { return armor[d]; }
    float GetPostureCoeff(const SlgDamageCalc*) override { return 1.0f; }
    float GetStrongholdCoeff() override { return 1.0f; }
    float GetAvoidanceCoeff() override { return 1.0f; }
    float GetVsRangeAttackCoeff() override { return 1.0f; }
    float GetCriticalCoeff() override { return critical; }
    float GetFlameCoeff() override { return 1.0f; }
    int32_t GetMinDamage() const override { return 0; }
    int IsInBlockingCondition() override { return 0; }
    int HasCondition(int32_t s) override { return conditions.count(s) ? 1 : 0; }
    void AddCondition(int32_t s, int32_t) override { conditions.insert(s); }
    int32_t GetLandformCode() const override { return -1; }
    uint32_t GetUnitFlagsWord() const override { return 0; }
    uint8_t GetInfluenceSide() const override { return side; }
    int32_t GetHandicapLevel() const override { return handicap; }
    void RememberAttacker(uint8_t, int32_t) override {}
    int NotifyDamage(const SlgDamageMessage& m, int down) override {
        notices.push_back(m.damage);
        lastDown = down;
        return 0;
    }

    int32_t id = -1;
    BmMember* member = nullptr;
    int character = 1;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t hp = 100;
    int32_t maxHp = 100;
    int acting = 0;
    int32_t direction = 0;
    int protectedUnit = 0;
    float armor[3] = {3.0f, 3.0f, 3.0f};
    float critical = 1.5f;
    uint8_t side = 0;
    int32_t handicap = 0;
    std::vector<int32_t> notices;
    std::set<int32_t> conditions;
    int lastDown = 0;
};

inline std::map<int32_t, Unit*>& units() {
    static std::map<int32_t, Unit*> u;
    return u;
}
}  // namespace damagetest
