/*
 * Checks the tactics rows: 0 and 11 to 13 are empty, while 1 to 10 hold one code, 159 plus the row
 * number, followed by -1.
 */
#include <gtest/gtest.h>

#include "standard/pkb/core/PkbTacticsLists.h"

namespace {

TEST(TacticsLists, Rows) {
    for (int32_t r : {0, 11, 12, 13}) {
        ASSERT_NE(PkbTacticsLists::GetRow(r), nullptr);
        EXPECT_EQ(PkbTacticsLists::GetRow(r)->count, 0) << r;
    }
    for (int32_t r = 1; r <= 10; ++r) {
        const PkbTacticsEffectRow* row = PkbTacticsLists::GetRow(r);
        ASSERT_EQ(row->count, 1);
        EXPECT_EQ(row->codes[0], 159 + r);
        EXPECT_EQ(row->codes[1], -1);
    }
    EXPECT_EQ(PkbTacticsLists::GetRow(6)->codes[0], 165);
    // The row index is a signed byte.
    EXPECT_EQ(PkbTacticsLists::GetRow(256 + 6), PkbTacticsLists::GetRow(6));
    EXPECT_EQ(PkbTacticsLists::GetRow(14), nullptr);
    // As a signed byte 255 becomes -1, which lies below the first row.
    EXPECT_EQ(PkbTacticsLists::GetRow(255), nullptr);
}

}  // namespace
