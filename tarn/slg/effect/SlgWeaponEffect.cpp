/*
 * Turns a weapon's effect type into constant effect data and into small codes for what a shot does
 * when it hits. A type such as 601 is split into a hundreds part and a two-digit pattern, which
 * pick one row of a flat table; the stop record and part of the hit kind are read from that row.
 * The hit kind also depends on the weapon's class, and for class 3 it can be mapped further to an
 * effect number. The code keeps no state, so calls can come in any order.
 */
#include "tarn/slg/effect/SlgWeaponEffect.h"

#include "tarn/yq/YqLog.h"

namespace {

// Rows are found by position through kTypes, so inserting or moving one shifts the firstRow of the
// groups behind it. Type 2000 sits at row 18, after 2301 and out of numeric order.
const WeaponEffectParam kRows[36] = {
    {-1, -1, -1},
    {0x10001, 0x10201, -1},      // 100
    {0x10002, 0x10201, -1},      // 101
    {0x10001, 0x10201, 24},      // 102
    {0x20001, 0x10201, -1},      // 200
    {0x20002, 0x10201, -1},      // 201
    {0x30001, 0x10201, -1},      // 300
    {0x30002, 0x10201, -1},      // 301
    {0x40001, 0x40201, 25},      // 400
    {0x50001, 0x50201, 10},      // 500
    {0x60001, 0x60201, 11},      // 600
    {0x60001, 0x60201, 12},      // 601
    {0x1070001, -1, 0x1070301},  // 700
    {0x1070002, -1, 0x1070302},  // 701
    {0x80001, 0x80201, 25},      // 2100
    {0x1090001, 0x1090201, 11},  // 2200
    {0xa0001, -1, 0x1070301},    // 2300
    {0x10a0001, -1, 0x1070302},  // 2301
    {0xb0001, 0x10201, -1},      // 2000
    {40, -1, 76},                // 2400
    {28, -1, 25},                // 2401
    {75, -1, 76},                // 2402
    {-1, 18, 10},                // 2403
    {-1, 77, 19},                // 2404
    {73, -1, 79},                // 2405
    {74, -1, 80},                // 2406
    {0x10d0001, 0x10d0201, -1},  // 2500
    {0x10d0002, 0x10d0202, -1},  // 2501
    {-1, 0x10d0212, 11},         // 2502
    {-1, 0x10d0212, 11},         // 2503
    {0x10c0001, 0x10d0202, -1},  // 2504
    {-1, 0x10c0201, 11},         // 2505
    {0x10d0510, -1, -1},         // 2506
    {-1, 0x10d0210, -1},         // 2507
    {-1, 0x10d0211, 11},         // 2508
    {0x10d0001, 0x10d0201, -1},  // 2509
};

// One hundreds group: consecutive rows from firstRow on, which must stay inside kRows. The last
// group, 2500, takes rows 26 to 35 of 36.
struct TypeRows {
    int32_t type;
    int32_t patterns;
    int32_t firstRow;
};
const TypeRows kTypes[] = {
    {100, 3, 1},   {200, 2, 4},   {300, 2, 6},    {400, 1, 8},   {500, 1, 9},
    {600, 2, 10},  {700, 2, 12},  {2000, 1, 18},  {2100, 1, 14}, {2200, 1, 15},
    {2300, 2, 16}, {2400, 7, 19}, {2500, 10, 26},
};

}  // namespace

const WeaponEffectParam* SlgGetWeaponEffectParam(int32_t t) {
    if (t == 0)
        return &kRows[0];
    // 601 gives type 600 and pattern 1, so the lookup ends at row 10 + 1 = 11. Division truncates
    // toward zero: -50 gives type 0, and -150 gives -100, which kTypes does not list.
    const int32_t type = t / 100 * 100;
    int32_t pattern = t % 100;
    if (pattern < 0)
        pattern = 0;
    if (type == 0) {
        YqPrintWarning("[SlgGetWeaponEffectParam] [info] not use effect.\n");
        return &kRows[0];
    }
    for (const TypeRows& r : kTypes) {
        if (r.type != type)
            continue;
        // Patterns count from 0: type 100 has three, so 102 is its last and 103 falls back to row
        // 0.
        if (pattern >= r.patterns) {
            YqPrintError("[SlgGetWeaponEffectParam] : [error] not defined pattern! [%d].\n",
                         static_cast<int>(t));
            return &kRows[0];
        }
        return &kRows[r.firstRow + pattern];
    }
    YqPrintError("[SlgGetWeaponEffectParam] : [error] unknown effect type!.\n");
    return &kRows[0];
}

int SlgGetShotEffectStop(const SlgWeaponEffectInfo* weapon, ShotEffectStop* out) {
    if (!out)
        return 0;
    *out = {0, 0.0f, 0, 0};
    if (!weapon)
        return 1;
    // A row without a shot effect has -1 here, which is in neither list, so the record stays zero.
    // Type 500 gives 0x50201 and the 40.0 stop; type 100 gives 0x10201 and the 3.0 stop, which
    // leaves stopEmission 0.
    const int32_t shot = SlgGetWeaponEffectParam(weapon->effectType)->shot;
    if (SlgIsOneOf(shot, {18, 77, 0x40201, 0x50201, 0x60201, 0x80201, 0x1090201, 0x10c0201,
                          0x10d0210, 0x10d0211, 0x10d0212}))
        *out = {1, 40.0f, 1, 1};
    else if (SlgIsOneOf(shot, {0x10201, 0x10d0201, 0x10d0202}))
        *out = {1, 3.0f, 1, 0};
    return 1;
}

int32_t SlgGetWeaponEffectClass(const SlgWeaponEffectInfo* weapon) {
    if (!weapon)
        return 5;
    const int32_t t = weapon->effectType;
    if ((t >= 100 && t <= 301) || t == 2000)
        return 0;
    if (t == 400 || t == 2100)
        return 1;
    if (t >= 2400 && t <= 2402)
        return 2;
    if (t >= 2500 && t <= 2509)
        return 3;
    if (t == 2405 || t == 2406)
        return 4;
    return 5;
}

int32_t SlgGetHitKind(const SlgWeaponEffectInfo* weapon, int32_t targetType, int32_t mode,
                      int32_t value, int32_t flag) {
    const int32_t c = SlgGetWeaponEffectClass(weapon);
    // A flag with value 0 counts as unset, so a class-0 weapon on target type 1000 then gets 5,
    // not 7.
    if (flag && value == 0)
        flag = 0;
    bool close = false;
    if (c == 0 && !flag && weapon) {
        const int32_t s = weapon->subKind;
        // The limits are strict: with subKind 0 a value of 41 sets close and 40 does not. A
        // subKind other than 0, 2, 5 and 6 leaves it false.
        close =
            (s == 0 && value > 40) || (s == 2 && value > 90) || ((s == 5 || s == 6) && value > 30);
    }
    const int32_t t = targetType;
    if (SlgIsOneOf(t, {0, 3, 4, 5, 8}))
        return 1;
    if (SlgIsOneOf(t, {6, 7, 10, 11, 12}))
        return 2;
    if (t < 13 || (t >= 13 && t <= 999))
        return 8;
    if (t == 1000) {
        if (c == 1)
            return 10;
        if (c >= 2)
            return 7;
        return flag && mode != 1 ? 7 : 5;
    }
    if (t == 1001 || t == 1002)
        return close && mode != 1 ? 6 : 5;
    if (t == 2000) {
        if (c == 1)
            return 10;
        if (c == 3)
            return 9;
        if (c >= 4)
            return 8;
        // Only classes 0 and 2 get this far; a null weapon has class 5 and has already returned.
        // Hit 24 belongs to type 102, and 76 to types 2400 and 2402. Type 2401 goes on to the
        // value test, where it gets 8 or 5, since close needs class 0.
        const int32_t hit = SlgGetWeaponEffectParam(weapon ? weapon->effectType : 0)->hit;
        if ((c == 0 && hit == 24) || (c == 2 && hit == 76))
            return 9;
        if (value <= 0)
            return 8;
        return close ? 6 : 5;
    }
    if (t == 2001) {
        if (c == 1)
            return 10;
        return c >= 4 ? 8 : 11;
    }
    return 8;
}

int32_t SlgGetClass3HitKind(int32_t effectType, int32_t hitKind) {
    // Group 0 remains for 2500 and for types not listed below. It differs from group 1 only at
    // hitKind 9: 97 against 107.
    int32_t group = 0;
    if (SlgIsOneOf(effectType, {2501, 2504, 2509}))
        group = 1;
    else if (effectType == 2506)
        group = 4;
    else if (effectType == 2507)
        group = 2;
    else if (SlgIsOneOf(effectType, {2502, 2503, 2505, 2508}))
        group = 3;
    if (group == 4)
        return 55;
    if (group == 3)
        return hitKind == 2 ? 39 : hitKind == 11 ? 55 : 11;
    const bool two = group == 2;
    switch (hitKind) {
        case 1:
        case 3:
            return two ? 59 : 98;
        case 2:
            return two ? 39 : 37;
        case 5:
        case 6:
            return two ? 55 : 53;
        case 7:
            return two ? 55 : 106;
        case 9:
            return two ? 107 : group == 1 ? 107 : 97;
        case 11:
            return 55;
        default:
            return two ? 59 : 97;
    }
}
