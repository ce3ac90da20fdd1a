/*
 * Checks the damage calculation against a fixed shooter and target, then the random draw bag. Each
 * damage test sets up the units and the list of collision hits, builds a calculation from a
 * request and runs CalcDamage, which leaves damage, critical result and obstacle count in the
 * object. Hits, debug switches and units are shared state of the fixture, so they have to be set
 * before CalcDamage is called. The bag tests use fixed seeds and no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgRandomBag.h"
#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/sv/SvMath.h"

using damagetest::DamageTestBase;

namespace {

struct Case {
    const char* what;
    int32_t material;
    float hitZ;
    float originY;
    int32_t weapon;
    uint32_t targetStatus;
    int32_t handicap;
    float armor;
    std::vector<std::string> debug;
    int32_t damage;
    // 1 is a critical hit, 0 a hit without one, and -1 no hit at all, which is also what a shield
    // gives.
    int32_t critical;
};

}  // namespace

class SlgDamageCalcTest : public DamageTestBase {};

// A standing character facing the shooter, 150 away (proper range 100, maximum 200,
// coefficient 0.8), power 50, front armour 3; handicap step 10.
TEST_F(SlgDamageCalcTest, TheDamageOfAShot) {
    // The body hit's 17 fits 50 x 0.8 x 0.5, as 150 is halfway from 100 to 200, less armour 3. The
    // head hit's 27 fits the same 20 times 1.5 with the armour taken off afterwards; the other
    // order would give 25. An originY of 19 is 1.9 steps of 10 and counts as one, so part steps
    // are dropped.
    const Case cases[] = {
        {"body hit", 1001, 150, 0, 50, 0, 0, 3, {}, 17, 0},
        {"head hit, critical 1.5", 1000, 150, 0, 50, 0, 0, 3, {}, 27, 1},
        {"head hit with handicap 2 x 10", 1000, 150, 0, 50, 0, 2, 3, {}, 21, 1},
        {"head hit on a crouching target", 1000, 150, 0, 50, 0x8, 0, 3, {}, 17, 0},
        {"out of range at 201", 1001, 201, 0, 50, 0, 0, 3, {}, 0, 0},
        {"1.9 steps above: one step up", 1001, 150, 19, 51, 0, 0, 2.5f, {}, 19, 0},
        {"1.9 steps below: one step down", 1001, 150, -19, 51, 0, 0, 2.5f, {}, 15, 0},
        {"a handicap product of 150", 1001, 150, 0, 50, 0, 15, 3, {}, 0, 0},
        {"Force Kill beats No Damage",
         1001,
         150,
         0,
         50,
         0,
         0,
         3,
         {"No Damage", "Force Kill"},
         100,
         0},
        {"No Damage alone", 1001, 150, 0, 50, 0, 0, 3, {"No Damage"}, 0, 0},
        {"shield hit", 1003, 150, 0, 50, 0, 0, 3, {}, 0, -1},
        {"armour above the damage", 1001, 150, 0, 50, 0, 0, 30, {}, 0, 0},
    };
    // A target's handicap is multiplied by this step: 2 gives 20, and 15 gives 150, which leaves
    // no damage.
    BmGetSlgGameInfo()->handicapStep = 10;
    auto& shooter = add(1, soldier(50));
    auto& target = add(2, soldier(50), 0, 0, 150);
    // Weapon 51 for the undulation rows.
    BmMember* plain = shooter.member;
    BmMember* undulating = soldier(51);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shooter's member has to carry the same weapon as the request built below, so the two
        // are switched together.
        shooter.member = c.weapon == 51 ? undulating : plain;
        target.member->GetSave()->status = c.targetStatus;
        target.handicap = c.handicap;
        target.armor[0] = c.armor;
        // Every row sets all the state it depends on, so rows can be added or moved freely. Force
        // Kill's damage of 100 equals these full hit points.
        target.hp = 100;
        damagetest::debugOn() = {c.debug.begin(), c.debug.end()};
        damagetest::hits() = {hitOn(2, c.material, 0, 0, c.hitZ)};
        SlgDamageCalc calc(shot(c.originY, c.weapon));
        calc.CalcDamage(damagetest::chain());
        EXPECT_EQ(calc.damage, c.damage);
        EXPECT_EQ(calc.criticalResult, c.critical);
        EXPECT_EQ(calc.hitDirection, 0);
    }
}

// At 201 the shot is just past the maximum of 200. The log still opens with its start line, and
// the critical result is 0 and not -1: the target was hit, only without damage.
TEST_F(SlgDamageCalcTest, OutOfRangeIsLoggedWithTheCalculationLog) {
    add(1, soldier());
    add(2, soldier(), 0, 0, 201);
    damagetest::debugOn() = {"CalcDamage Log"};
    damagetest::hits() = {hitOn(2, 1001, 0, 0, 201)};
    SlgDamageCalc calc(shot());
    testing::internal::CaptureStdout();
    calc.CalcDamage(damagetest::chain());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("----- CalcDamage Start -----"), std::string::npos);
    EXPECT_NE(out.find("Out of shooting range!"), std::string::npos);
    EXPECT_EQ(calc.damage, 0);
    EXPECT_EQ(calc.criticalResult, 0);
    // A silent request logs nothing.
    SlgDamageRequest silent = shot();
    // The debug switch stays on, so the empty output shows that the silent flag wins over it.
    silent.flags |= SlgDamageRequest::kSilent;
    SlgDamageCalc quiet(silent);
    testing::internal::CaptureStdout();
    quiet.CalcDamage(damagetest::chain());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SlgDamageCalcTest, HitListsWithoutTheTargetAndObstaclesBeforeIt) {
    add(1, soldier());
    auto& target = add(2, soldier(), 0, 0, 150);
    // No valid first hit, and a list without the target: no hit (critical -1).
    damagetest::hits() = {hitOn(9, 1001, 0, 0, 150)};
    SlgDamageCalc missed(shot());
    missed.CalcDamage(damagetest::chain());
    EXPECT_EQ(missed.damage, 0);
    EXPECT_EQ(missed.criticalResult, -1);
    // The hit on unit 9, which is not the target, counts as an obstacle even though the target is
    // never reached.
    EXPECT_EQ(missed.obstacleCount, 1);
    damagetest::hits() = {hitOn(9, 1001, 0, 0, 150)};
    damagetest::hits()[0].valid = 0;
    SlgDamageCalc invalid(shot());
    invalid.CalcDamage(damagetest::chain());
    EXPECT_EQ(invalid.criticalResult, -1);
    // Two map objects before the target: obstacle count 2.
    SlgCollisionHitRecord a = hitOn(-1, 1001, 0, 0, 50), b = hitOn(-1, 1001, 0, 0, 90);
    // The instance ids mark these two hits as map objects. They lie at 50 and 90, ahead of the
    // target at 150.
    a.instanceId = 300;
    b.instanceId = 301;
    damagetest::hits() = {a, b, hitOn(2, 1001, 0, 0, 150)};
    SlgDamageCalc through(shot());
    through.CalcDamage(damagetest::chain());
    EXPECT_EQ(through.obstacleCount, 2);
    EXPECT_EQ(through.damage, 17);  // a direct hit skips the explosion steps
    // A dead target takes nothing.
    target.hp = 0;
    damagetest::hits() = {hitOn(2, 1001, 0, 0, 150)};
    SlgDamageCalc dead(shot());
    dead.CalcDamage(damagetest::chain());
    EXPECT_EQ(dead.damage, 0);
    // A unit's own explosion never damages it.
    target.hp = 100;
    SlgDamageRequest own = shot();
    own.cause = 1;
    // Drops the flags that shot() sets, so this request is not handled as a direct hit.
    own.flags = 0;
    own.targetUnitId = 1;
    damagetest::hits() = {hitOn(1, 1001, 0, 0, 0)};
    SlgDamageCalc self(own);
    self.CalcDamage(damagetest::chain());
    EXPECT_EQ(self.damage, 0);
}

// One request is changed step by step, so each check builds on the lines before it. A valid
// request has an area, a target given as a unit or an instance id, and an attacker if its cause is
// a shot.
TEST_F(SlgDamageCalcTest, RequestsAndTheirValidity) {
    SlgDamageRequest r;
    EXPECT_FALSE(r.IsValid());
    r = shot();
    EXPECT_TRUE(r.IsValid());
    r.attackerUnitId = -1;
    EXPECT_FALSE(r.IsValid());  // a shot needs an attacker
    r.cause = 1;
    EXPECT_TRUE(r.IsValid());  // an explosion does not
    r.targetUnitId = -1;
    EXPECT_FALSE(r.IsValid());
    r.targetInstanceId = 300;
    EXPECT_TRUE(r.IsValid());
    r.area = -1;
    EXPECT_FALSE(r.IsValid());
    // The attacker's slot gives the weapon word.
    add(1, soldier(51));
    SlgDamageRequest s;
    s.SetAttacker(1, 0);
    EXPECT_EQ(s.attackerUnitId, 1);
    EXPECT_EQ(s.weaponWord, 51);
    // There is no unit 77, so the call leaves the earlier attacker in place.
    s.SetAttacker(77, 0);
    EXPECT_EQ(s.attackerUnitId, 1);
    // Points within 0.001 give the direction (0, 0, 1) and no travel.
    SlgDamageRequest same = shot();
    same.targetPoint = same.origin;
    SlgDamageCalc calc(same);
    EXPECT_FLOAT_EQ(calc.direction.z, 1.0f);
    EXPECT_FLOAT_EQ(calc.travel, 0.0f);
    // All three bits of the mask, 0x400, 0x20 and 0x8, must be set; other bits are not looked at.
    EXPECT_EQ(calc.flags & 0x428u, 0x428u);
    EXPECT_EQ(calc.damageCause, 0);
}

// ---- Random draw bag ----

TEST(SlgRandomBagTest, ABagOfOneDrawsItOnce) {
    SvSetRandSeedB(0x200000001ull);
    SlgRandomBag bag;
    // Init takes the number of values and the first one: (1, 7) holds just 7, and (6, 10) holds 10
    // to 15. An empty bag draws -1.
    bag.Init(1, 7);
    EXPECT_EQ(bag.Draw(), 7);
    EXPECT_EQ(bag.Draw(), -1);
    bag.Refill(true);  // one value: nothing is left out
    EXPECT_EQ(bag.Draw(), 7);
}

// Draws the bag empty, refills it without the last value drawn and expects the other five. Both
// lists are sorted before comparing because the order of the draws is random.
TEST(SlgRandomBagTest, ARefillAvoidingTheLastLeavesItsSlotOut) {
    SvSetRandSeedB(0x900000005ull);
    SlgRandomBag bag;
    bag.Init(6, 10);
    std::vector<int32_t> first;
    for (int i = 0; i < 6; ++i)
        first.push_back(bag.Draw());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int32_t>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(bag.Draw(), -1);
    // The failed draw just above does not wipe the last index. It is a slot and not a value: slot
    // 3 stands for 13, which the refill would then leave out.
    const int32_t k = bag.GetLastIndex();
    ASSERT_GE(k, 0);
    bag.Refill(true);
    std::vector<int32_t> next;
    for (int i = 0; i < 5; ++i)
        next.push_back(bag.Draw());
    EXPECT_EQ(bag.Draw(), -1);
    std::vector<int32_t> expected;
    for (int32_t v = 10; v < 16; ++v)
        if (v != 10 + k)
            expected.push_back(v);
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, expected);
}
