/*
 * Checks that the secretary grid takes its tab count from a record, keeps it within 0 to 6, and
 * then pages its cursor through the tabs with left and right.
 */
#include "standard/menu/club/KitEditScreens.h"

#include <gtest/gtest.h>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sys/InputManager.h"
#include "tools/stdfixtures/ClubEditFixtures.h"

namespace {

class SecretaryPageGridTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(194, stdfix::secretarySelectPack(), true);
    }
};

TEST_F(SecretaryPageGridTest, TheRecordsFirstWordGivesTheTabsAndTheCursorPagesThroughThem) {
    auto* grid = Make<SecretaryPageGrid>();
    EXPECT_EQ(grid->GetTabCount(), 3);  // at construction
    // Counts outside the six candidates are kept within them.
    const int32_t table[][2] = {{4, 4}, {0, 0}, {-3, 0}, {9, 6}, {6, 6}};
    for (const auto& row : table) {
        // The second word is a decoy: 77 must not affect the count, so a one-word record is enough
        // further down.
        const int32_t record[2] = {row[0], 77};
        grid->SetTabCount(record);
        EXPECT_EQ(grid->GetTabCount(), row[1]) << row[0];
    }
    const int32_t four[1] = {4};
    grid->SetTabCount(four);
    Start(*grid);
    ASSERT_TRUE(Until(*grid, 3));
    EXPECT_EQ(grid->GetCursor(), 0);
    Press(*grid, {kPadRight});
    EXPECT_TRUE(Until(*grid, 3));
    EXPECT_EQ(grid->GetCursor(), 1);
    Press(*grid, {kPadRight});
    // Waits for status 3 again before the next press, so that the press is made while the grid
    // takes input.
    EXPECT_TRUE(Until(*grid, 3));
    Press(*grid, {kPadLeft});
    EXPECT_TRUE(Until(*grid, 3));
    EXPECT_EQ(grid->GetCursor(), 1);
    Free(grid);
}

}  // namespace
