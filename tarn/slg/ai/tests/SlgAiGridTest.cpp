// The AI grid as the units use it: cells, heights, the open and path tests, over the AI
// system's field grid.
#include <gtest/gtest.h>

#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/ai/tests/AiTestSupport.h"
#include "tarn/sv/SvMath.h"

namespace {

class SlgAiGridTest : public aitest::AiTest {
  protected:
    void TearDown() override {
        AISystem::Destroy();
        AiTest::TearDown();
    }
};

TEST_F(SlgAiGridTest, WithoutAGridThereIsNoCellAndTheHeightIsThePositions) {
    const SvVector p = {12.0f, 3.5f, 4.0f, 1.0f};
    EXPECT_EQ(SlgAiGridCellAt(&p), nullptr);
    EXPECT_EQ(SlgAiGridGetCell(nullptr, nullptr, &p), 0);
    EXPECT_FLOAT_EQ(SlgAiGridGetGroundHeight(&p), 3.5f);
    EXPECT_EQ(SlgAiGridLineOfSight(0, 0, &p, &p), 0);
    EXPECT_EQ(SlgAiGridMoveUnitMark(1, &p, 1), 0);
    EXPECT_EQ(SlgAiGridHasCells(), 0);
}

TEST_F(SlgAiGridTest, CellsPositionsAndHeights) {
    tarnfix::GrdLayer l = aitest::gridLayer(5, 2);
    tarnfix::GrdCell high;
    high.height = 7;
    l.at[{3, 1}] = high;
    aitest::makeGridSystem(root_, l);
    // Cell (i, j) covers x from 10 i and z from 10 j; its point is its centre on its height.
    const SvVector p = {39.0f, 50.0f, 10.0f, 1.0f};
    int32_t x = -1, z = -1;
    ASSERT_EQ(SlgAiGridGetCell(&x, &z, &p), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, 1);
    EXPECT_FLOAT_EQ(SlgAiGridGetGroundHeight(&p), 7.0f);
    SvVector at;
    SlgAiGridCellPosition(SlgAiGridCellAt(&p), &at);
    EXPECT_FLOAT_EQ(at.x, 35.0f);
    EXPECT_FLOAT_EQ(at.y, 7.0f);
    EXPECT_FLOAT_EQ(at.z, 15.0f);
    EXPECT_EQ(SlgAiGridCellXY(5, 0), nullptr);
    const SvVector off = {-20.0f, 2.0f, 5.0f, 1.0f};
    EXPECT_EQ(SlgAiGridCellAt(&off), nullptr);
    EXPECT_FLOAT_EQ(SlgAiGridGetGroundHeight(&off), 2.0f);
    // The area is the grid's current one, set and read back.
    SlgAiGridSetArea(3);
    EXPECT_EQ(SlgAiGridGetArea(), 3);
}

TEST_F(SlgAiGridTest, OpenCellsAndShortPaths) {
    // A row of 7 cells: (0, 0) to (6, 0).
    struct Case {
        const char* what;
        int wallAt;        // column of a wall cell (-1 none)
        int closedEdgeAt;  // column whose +x edge is closed (-1 none)
        int32_t steps;
        int32_t to;
        int expected;
    };
    const Case cases[] = {
        {"four steps reach four cells on", -1, -1, 4, 4, 1},
        {"three do not", -1, -1, 3, 4, 0},
        {"the start cell itself", -1, -1, 0, 0, 1},
        {"a wall on the way", 2, -1, 6, 4, 0},
        {"a wall past the goal", 5, -1, 4, 4, 1},
        {"a closed edge on the way", -1, 1, 6, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AISystem::Destroy();
        tarnfix::GrdLayer l = aitest::gridLayer(7, 1);
        if (c.wallAt >= 0) {
            tarnfix::GrdCell wall;
            wall.flags = kAICellWall;
            l.at[{c.wallAt, 0}] = wall;
        }
        if (c.closedEdgeAt >= 0) {
            tarnfix::GrdCell closed;
            closed.edges[4] = kAIEdgeClosed;
            l.at[{c.closedEdgeAt, 0}] = closed;
        }
        aitest::makeGridSystem(root_, l, 0x1);
        EXPECT_EQ(
            SlgAiGridHasPathWithin(SlgAiGridCellXY(0, 0), SlgAiGridCellXY(c.to, 0), c.steps, -1, 1),
            c.expected);
    }
    // A unit of size class 2 needs the cells within its radius too: not beside the wall.
    AISystem::Destroy();
    tarnfix::GrdLayer l = aitest::gridLayer(7, 1);
    tarnfix::GrdCell wall;
    wall.flags = kAICellWall;
    l.at[{3, 0}] = wall;
    aitest::makeGridSystem(root_, l, 0x1);
    EXPECT_EQ(SlgAiGridIsCellOpenTo(SlgAiGridCellXY(2, 0), -1, 1), 1);
    EXPECT_EQ(SlgAiGridIsCellOpenTo(SlgAiGridCellXY(2, 0), -1, 2), 0);
    EXPECT_EQ(SlgAiGridIsCellOpenTo(SlgAiGridCellXY(3, 0), -1, 1), 0);
    EXPECT_EQ(SlgAiGridIsCellOpenTo(SlgAiGridCellXY(0, 0), -1, 2), 1);
    // A marked cell is taken.
    aitest::gridCell(1, 0)->flags |= kAICellMarkPerson;
    EXPECT_EQ(SlgAiGridIsCellOpenTo(SlgAiGridCellXY(1, 0), -1, 1), 0);
}

}  // namespace
