/*
 * Pins chosen values in three lookup tables, for action kinds, role flags and plays, so that a
 * shifted or edited row shows up as a failing test. Rows are fetched by index through static
 * calls, and an index one past the last row must give a null pointer. Nothing is shared between
 * the tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"

namespace {

TEST(ActionTables, KindRows) {
    for (int32_t k = 0; k < 37; ++k) {
        // The streamed k names the failing row, since the loop would otherwise report the same
        // source line for all 37 kinds.
        EXPECT_EQ(PkbActionKindTable::Row(k)->carry, (k == 19 || k == 31) ? 0 : 1) << k;
    }
    const PkbActionKindRow* pass = PkbActionKindTable::Row(11);
    // Has to be fatal: pairs[2] is read next and exists only if there are three pairs.
    ASSERT_EQ(pass->pairCount, 3);
    EXPECT_EQ(pass->pairs[2].role, 3);
    EXPECT_EQ(pass->pairs[2].value, 3);
    EXPECT_EQ(pass->motion, 402);
    const PkbActionKindRow* shot = PkbActionKindTable::Row(13);
    EXPECT_EQ(shot->pairCount, 0);
    // A row without pairs has a null pointer, not an empty array, so code walking pairs must go by
    // pairCount.
    EXPECT_EQ(shot->pairs, nullptr);
    EXPECT_EQ(shot->clockMode, 2);
    EXPECT_EQ(shot->byteH, 15);
    EXPECT_EQ(PkbActionKindTable::Row(18)->motion, 565);
    EXPECT_EQ(PkbActionKindTable::Row(19)->wordA, -1);
    EXPECT_EQ(PkbActionKindTable::Row(32)->byteG, 1);
    // Kinds 5, 6 and 7 hand the ball to role 4 and differ in word B, byte C and byte E only.
    EXPECT_EQ(PkbActionKindTable::Row(5)->byteE, 0);
    EXPECT_EQ(PkbActionKindTable::Row(7)->byteC, 1);
    for (int32_t k = 5; k <= 7; ++k) {
        EXPECT_EQ(PkbActionKindTable::Row(k)->pairs[0].role, 4);
    }
    EXPECT_EQ(PkbActionKindTable::Row(37), nullptr);
    EXPECT_EQ(PkbActionKindTable::Row(-1), nullptr);
}

TEST(ActionTables, RoleFlags) {
    // Columns follow the order in which got is filled below; a new flag must be added to both.
    // Rows 5 and 6 are meant to be equal.
    const uint8_t expected[8][5] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 1, 1},
                                    {1, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 0, 1, 1, 1},
                                    {1, 0, 1, 1, 1}, {1, 1, 0, 0, 1}};
    for (int32_t r = 0; r < 8; ++r) {
        const PkbRoleFlagRow* row = PkbRoleFlags::Row(r);
        const uint8_t got[5] = {row->player, row->inPossession, row->otherSide, row->flagD,
                                row->flagE};
        for (int32_t f = 0; f < 5; ++f) {
            EXPECT_EQ(got[f], expected[r][f]) << r << "," << f;
        }
    }
    EXPECT_EQ(PkbRoleFlags::Row(8), nullptr);
}

TEST(ActionTables, PlayRows) {
    for (int32_t p = 0; p < 56; ++p) {
        // A row stores its own index, which catches a row inserted or dropped in the middle.
        EXPECT_EQ(PkbPlayTable::Row(p)->play, p);
    }
    const PkbPlayRow* p1 = PkbPlayTable::Row(1);
    EXPECT_EQ(p1->motion, 167);
    const uint8_t variants[6] = {4, 0, 1, 2, 3, 255};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p1->variants[i], variants[i]);
    }
    EXPECT_EQ(p1->participantCount, 2);
    EXPECT_EQ(p1->roles[1], 4);
    ASSERT_EQ(p1->targetCount, 11);
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(p1->targets[i], i);
    }
    const PkbPlayRow* p16 = PkbPlayTable::Row(16);
    ASSERT_EQ(p16->targetCount, 12);
    // Twelve targets ending in 10 show that entry i need not hold i, unlike play 1 above.
    EXPECT_EQ(p16->targets[11], 10);
    EXPECT_EQ(p16->weight, 40);
    EXPECT_EQ(PkbPlayTable::Row(6)->motion, 0);
    EXPECT_EQ(PkbPlayTable::Row(6)->roles[1], 255);
    EXPECT_EQ(PkbPlayTable::Row(42)->roles[1], 7);
    for (int32_t p = 53; p <= 55; ++p) {
        EXPECT_EQ(PkbPlayTable::Row(p)->targetCount, 0);
    }
    EXPECT_EQ(PkbPlayTable::Row(56), nullptr);
}

}  // namespace
