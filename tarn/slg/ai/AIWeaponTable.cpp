/*
 * Answers two lookups from fixed tables: weapon kind to class, and class to a suitability score
 * for a type of target. A result of the first can go straight into the second, because class -1
 * fails the range check there and gives 0.
 */
#include "tarn/slg/ai/AIWeaponTable.h"

namespace {

// Class by weapon kind 0..50.
constexpr int8_t kClassOfKind[51] = {
    0,  1,  2,  3,  2,  4,  4,  4,  4,  5, 5, 6,  6,  8,  9,  9,  9,
    10, 11, 11, 7,  -1, -1, -1, 12, 13, 4, 7, -1, -1, -1, -1, -1, -1,
    -1, 14, 14, 15, 10, 10, 14, 15, 4,  4, 4, 12, 12, 13, 12, 12, 12,
};

// Suitability by class: against people, vehicles, vehicles of armour kind 1.
constexpr int8_t kSuitability[16][3] = {
    {2, 0, 1}, {2, 0, 2}, {2, 0, 1}, {2, 2, 2}, {2, 0, 2}, {1, 2, 2}, {2, 0, 2}, {2, 0, 2},
    {1, 0, 1}, {2, 2, 2}, {2, 2, 2}, {2, 1, 2}, {1, 2, 2}, {2, 0, 2}, {2, 2, 2}, {2, 1, 2},
};

}  // namespace

int32_t AIWeaponTypeClass(int32_t kind) {
    return kind >= 0 && kind <= 50 ? kClassOfKind[kind] : -1;
}

int32_t AIWeaponClassSuitability(int32_t weaponClass, int32_t column) {
    if (weaponClass < 0 || weaponClass > 15)
        return 0;
    // The column is a code, not an index: 0, 10 and 11 pick table columns 0, 1 and 2.
    switch (column) {
        case 0:
            return kSuitability[weaponClass][0];
        case 10:
            return kSuitability[weaponClass][1];
        case 11:
            return kSuitability[weaponClass][2];
        default:
            return 0;
    }
}
