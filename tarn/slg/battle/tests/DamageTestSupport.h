#pragma once
// The damage in a test: the game information with a soldier's world and the weapons below, army
// members, stand-in battle units over them (what the unit classes answer the damage, set by the
// test), the damage hooks bound to those units, and a line of fire that answers from a list the
// test fills.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"

namespace damagetest {

inline std::set<std::string>& debugOn() {
    static std::set<std::string> on;
    return on;
}

// The line of fire: every request finishes at once with the hits of `hits()` (or none).
inline std::vector<SlgCollisionHitRecord>& hits() {
    static std::vector<SlgCollisionHitRecord> h;
    return h;
}
struct LineOfFire {
    static inline int32_t next = 0;
    static inline int32_t requests = 0;
    static inline int32_t released = 0;
    static inline bool refuse = false;
    static inline std::vector<SvVector> origins;
    static inline std::vector<SvVector> directions;
    static inline std::vector<float> lengths;
    static inline std::vector<int32_t> skipped;
};
inline const SlgCollisionHitRecord* chain() {
    std::vector<SlgCollisionHitRecord>& h = hits();
    for (size_t i = 0; i < h.size(); ++i)
        h[i].next = i + 1 < h.size() ? &h[i + 1] : nullptr;
    static SlgCollisionHitRecord none;
    return h.empty() ? &none : &h[0];
}
inline const SlgLineOfFireHooks* lineOfFire() {
    static const SlgLineOfFireHooks hooks = {
        [](const SvVector* o, const SvVector* d, int32_t, uint32_t, int32_t, int32_t,
           float length) -> int32_t {
            if (LineOfFire::refuse)
                return 0;
            ++LineOfFire::requests;
            LineOfFire::origins.push_back(*o);
            LineOfFire::directions.push_back(*d);
            LineOfFire::lengths.push_back(length);
            return ++LineOfFire::next;
        },
        [](int32_t, const SlgCollisionHitListItem* items) -> int {
            LineOfFire::skipped.push_back(items ? items->ignoreUnitId : -1);
            return 1;
        },
        [](int32_t) -> const SlgCollisionHitRecord* { return chain(); },
        [](int32_t) -> int {
            ++LineOfFire::released;
            return 1;
        },
        nullptr,
        nullptr,
    };
    return &hooks;
}

// Weapon 50: type 0, range 200 (proper 100, coefficient 0.8), power 50 against persons and 30
// against armour, critical and abnormal flags; weapon 51: the same with type 1, whose type record
// gives the undulation bonus and 3 rounds per line of fire.
class DamageTestBase : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        records.push_back(R("BmQzWeaponCommonInfo", 48).f32(4, 1.0f));
        records.push_back(R("BmQzWeaponTypeInfo", 24).i32(0, 1).i32(8, 1).i8(20, 3));
        // Undulation step 10 with a bonus of 0.1 a step; scatter exponent 1.
        records.push_back(R("BmQzParameterConvertTable", 80)
                              .f32(0, 0.5f)
                              .f32(4, 1.0f)
                              .f32(56, 10.0f)
                              .f32(64, 0.1f));
        for (int16_t number : {int16_t(50), int16_t(51)})
            records.push_back(R("BmQzWeaponInfo", 128)
                                  .i32(16, number == 50 ? 0 : 1)
                                  .i32(24, 0)
                                  .i32(28, 7)
                                  .f32(56, 200.0f)
                                  .f32(60, 100.0f)
                                  .f32(64, 0.8f)
                                  .i16(82, number)
                                  .i16(84, 0x8)
                                  .i16(88, 1)
                                  .i16(90, 50)
                                  .i16(92, 30)
                                  .i8(121, 6)
                                  .i8(122, 0x7F));
        addRecords(records);
        load(records);
        units().clear();
        debugOn().clear();
        hits().clear();
        LineOfFire::next = LineOfFire::requests = LineOfFire::released = 0;
        LineOfFire::refuse = false;
        LineOfFire::origins.clear();
        LineOfFire::directions.clear();
        LineOfFire::lengths.clear();
        LineOfFire::skipped.clear();
        SlgDamageHooks h = {};
        h.findUnit = [](int32_t id) -> SlgDamageUnit* {
            auto it = units().find(id);
            return it == units().end() ? nullptr : it->second;
        };
        h.debugValue = [](const char* name) -> int { return debugOn().count(name) ? 1 : 0; };
        SlgSetDamageHooks(h);
    }
    void TearDown() override {
        SlgClearDamageHooks();
        SlgSetLineOfFireHooks(nullptr);
        units().clear();
        GameInfoTestBase::TearDown();
    }
    // More records for the package of a test.
    virtual void addRecords(std::vector<tarnfix::QzeRecord>&) {}
    // A soldier member holding `weapon` in slot 0 (selected).
    BmMember* soldier(int32_t weapon = 50) {
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        EXPECT_NE(m, nullptr);
        if (m) {
            m->PutWeapon(0, weapon);
            m->SelectWeapon(0);
        }
        return m;
    }
    Unit& add(int32_t id, BmMember* m, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto u = std::make_unique<Unit>();
        u->id = id;
        u->member = m;
        u->position = {x, y, z, 1.0f};
        units()[id] = u.get();
        owned_.push_back(std::move(u));
        return *owned_.back();
    }
    static SlgCollisionHitRecord hitOn(int32_t unitId, int32_t material, float x, float y,
                                       float z) {
        SlgCollisionHitRecord h;
        h.point = {x, y, z, 1.0f};
        h.distance = std::sqrt(x * x + y * y + z * z);
        h.unitId = unitId;
        h.material = material;
        h.valid = 1;
        return h;
    }
    // A direct shot of weapon `weapon` by unit 1 from (0, y, 0) at unit 2.
    static SlgDamageRequest shot(float originY = 0.0f, int32_t weapon = 50) {
        SlgDamageRequest r;
        r.origin = {0.0f, originY, 0.0f, 1.0f};
        r.targetPoint = {0.0f, 0.0f, 150.0f, 1.0f};
        r.weaponWord = weapon;
        r.attackerUnitId = 1;
        r.weaponSlot = 0;
        r.targetUnitId = 2;
        r.cause = 0;
        r.flags = SlgDamageRequest::kDirectHit;
        r.area = 0;
        return r;
    }

    std::vector<std::unique_ptr<Unit>> owned_;
};

}  // namespace damagetest
