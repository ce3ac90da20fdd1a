/*
 * Pins down the lookups that go from a weapon's effect type to its effect ids, its class, the way
 * its shot effect stops and the kind of hit effect. They are plain queries on a type number, so
 * each test is a table of inputs and expected results. Neighbouring types can differ, and the null
 * and unknown cases have fixed answers that callers can count on.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"

namespace {

class SlgWeaponEffectTest : public KdTestBase {};

}  // namespace

TEST_F(SlgWeaponEffectTest, EffectTypesGiveTheirRows) {
    // The -1 entries mean no id. Types 50 and -5 are logged as unused, 103 and 800 as errors, and
    // 0 gives the same empty row without a message.
    const struct {
        int32_t type;
        int32_t fire, shot, hit;
        const char* log;  // null: nothing
    } cases[] = {
        {102, 0x10001, 0x10201, 24, nullptr},
        {103, -1, -1, -1, "[SlgGetWeaponEffectParam] : [error] not defined pattern! [103]."},
        {2000, 0xb0001, 0x10201, -1, nullptr},
        {2301, 0x10a0001, -1, 0x1070302, nullptr},
        {2509, 0x10d0001, 0x10d0201, -1, nullptr},
        {2406, 74, -1, 80, nullptr},
        {50, -1, -1, -1, "[SlgGetWeaponEffectParam] [info] not use effect."},
        {0, -1, -1, -1, nullptr},
        {800, -1, -1, -1, "[SlgGetWeaponEffectParam] : [error] unknown effect type!."},
        {-5, -1, -1, -1, "[SlgGetWeaponEffectParam] [info] not use effect."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const WeaponEffectParam* p = nullptr;
        const std::string log = capture([&] { p = SlgGetWeaponEffectParam(c.type); });
        // Even an undefined type such as 103 gets a row, filled with -1, and not a null pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fire, c.fire);
        EXPECT_EQ(p->shot, c.shot);
        EXPECT_EQ(p->hit, c.hit);
        if (c.log)
            EXPECT_EQ(count(log, c.log), 1) << log;
        else
            EXPECT_EQ(log, "");
    }
}

TEST_F(SlgWeaponEffectTest, ClassesStopsAndHitKinds) {
    // Types next to each other need not share a class: 301 is 0 but 302 is 5, and 2401, 2405 and
    // 2509 give 2, 4 and 3.
    const struct {
        int32_t type;
        int32_t cls;
    } classes[] = {{100, 0},  {301, 0},  {2000, 0}, {400, 1}, {2100, 1},
                   {2401, 2}, {2509, 3}, {2405, 4}, {500, 5}, {302, 5}};
    for (const auto& c : classes) {
        SlgWeaponEffectInfo w{c.type, 0, 0};
        EXPECT_EQ(SlgGetWeaponEffectClass(&w), c.cls) << c.type;
    }
    // No weapon gives the same class as types 500 and 302.
    EXPECT_EQ(SlgGetWeaponEffectClass(nullptr), 5);

    ShotEffectStop stop{};
    // Without a weapon the answer is 0, and a null result pointer is accepted with it.
    EXPECT_EQ(SlgGetShotEffectStop(nullptr, nullptr), 0);
    SlgWeaponEffectInfo rocket{400, 0, 0};
    ASSERT_EQ(SlgGetShotEffectStop(&rocket, &stop), 1);
    EXPECT_EQ(stop.fade, 1);
    EXPECT_EQ(stop.time, 40.0f);
    EXPECT_EQ(stop.stopEmission, 1);
    SlgWeaponEffectInfo rifle{100, 0, 0};
    ASSERT_EQ(SlgGetShotEffectStop(&rifle, &stop), 1);
    EXPECT_EQ(stop.time, 3.0f);
    EXPECT_EQ(stop.stopEmission, 0);
    SlgWeaponEffectInfo flame{700, 0, 0};
    // stop still holds the rifle's time of 3, so the 0 below shows that the call writes the field
    // even when there is no delay.
    ASSERT_EQ(SlgGetShotEffectStop(&flame, &stop), 1);
    EXPECT_EQ(stop.fade, 0);
    EXPECT_EQ(stop.time, 0.0f);

    SlgWeaponEffectInfo gun{100, 0, 0};
    SlgWeaponEffectInfo tank{2401, 0, 0};
    // At target 1001 a value of 41 gives kind 6 and 40 gives 5, so the limit lies just above 40,
    // and mode 1 gives 5 even at 41. At target 1000 with the flag set, a value of 5 gives 7 and 0
    // gives 5.
    const struct {
        const SlgWeaponEffectInfo* weapon;
        int32_t target, mode, value, flag, kind;
    } hits[] = {
        {&gun, 1001, 0, 41, 0, 6},    {&gun, 1001, 0, 40, 0, 5}, {&gun, 1001, 1, 41, 0, 5},
        {&gun, 0, 0, 0, 0, 1},        {&gun, 9, 0, 0, 0, 8},     {&gun, 12, 0, 0, 0, 2},
        {&gun, -1, 0, 0, 0, 8},       {&gun, 1000, 0, 5, 1, 7},  {&gun, 1000, 0, 0, 1, 5},
        {&rocket, 1000, 0, 0, 0, 10}, {&tank, 2000, 0, 0, 0, 8}, {&gun, 2000, 0, 50, 0, 6},
        {&gun, 2001, 0, 0, 0, 11},    {&gun, 3000, 0, 0, 0, 8},  {nullptr, 2001, 0, 0, 0, 8},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(testing::Message() << h.target << " " << h.value);
        EXPECT_EQ(SlgGetHitKind(h.weapon, h.target, h.mode, h.value, h.flag), h.kind);
    }
    SlgWeaponEffectInfo sniper{102, 0, 0};
    // Kind 9 appears in no row of the table: here it comes from type 102 against target 2000.
    EXPECT_EQ(SlgGetHitKind(&sniper, 2000, 0, 0, 0), 9);
}
