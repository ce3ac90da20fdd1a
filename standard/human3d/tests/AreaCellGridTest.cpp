#include <gtest/gtest.h>

#include <climits>

#include "standard/human3d/AreaCellGrid.h"

namespace {

// The pitch with its margins: x -20.5..20.5, z -33..33, cells of 0.5 around the centre spot.
AreaCellGrid PitchGrid() {
    AreaCellGrid g;
    g.SetArea({0.0f, 0.0f, -20.5f, 20.5f, -33.0f, 33.0f, 9.0f}, 0.5f);
    return g;
}

TEST(AreaCellGrid, LaysWholeCellsAroundTheCentre) {
    AreaCellGrid g = PitchGrid();
    ASSERT_TRUE(g.IsValid());
    // 20.5 / 0.5 + 0.5 = 41.5 -> 42 cells each way, 83 in all; 33 -> 67 each way, 133.
    EXPECT_EQ(g.GetCols(), 83);
    EXPECT_EQ(g.GetRows(), 133);
    EXPECT_EQ(g.GetCount(), 83 * 133);
    EXPECT_EQ(g.GetEndIndex(), 83 + (132 << 16));
    EXPECT_FLOAT_EQ(g.GetCellSize(), 0.5f);
    EXPECT_FLOAT_EQ(g.GetArea().cellSize, 0.5f);
    const float spot[3] = {0.0f, 0.0f, 0.0f};
    const int32_t c = g.IndexAtPoint(spot);
    EXPECT_EQ(c, 41 + (66 << 16));
    float centre[3];
    ASSERT_EQ(g.CellCentre(centre, c), 1);
    EXPECT_FLOAT_EQ(centre[0], 0.0f);
    EXPECT_FLOAT_EQ(centre[2], 0.0f);
}

TEST(AreaCellGrid, PointsOutsideAndEdges) {
    AreaCellGrid g = PitchGrid();
    const float outside[3] = {30.0f, 0.0f, 0.0f};
    EXPECT_EQ(g.IndexAtPoint(outside), -1);
    // The far edge is inside and clamps to the last column.
    const float edge[3] = {20.75f, 0.0f, 33.25f};
    EXPECT_EQ(g.IndexAtPoint(edge), 82 + (132 << 16));
    float c[3] = {1, 1, 1};
    EXPECT_EQ(g.CellCentre(c, -1), 0);
    EXPECT_FLOAT_EQ(c[0] + c[1] + c[2], 0.0f);
    EXPECT_EQ(g.CellCentre(c, 83 + (132 << 16)), 0);
    EXPECT_EQ(g.EncodeIndex(83, 0), -1);
    EXPECT_EQ(g.EncodeIndex(0, 133), -1);
    EXPECT_EQ(g.GetLinearNumber(2 + (1 << 16)), 85);
    EXPECT_EQ(g.NextIndex(82), 1 << 16);
    EXPECT_EQ(g.NextIndex(5), 6);
}

TEST(AreaCellGrid, DeltasAndNeighbours) {
    AreaCellGrid g = PitchGrid();
    CellDelta d;
    ASSERT_EQ(g.MakeDelta(&d, 10 + (20 << 16), 13 + (16 << 16)), 1);
    EXPECT_EQ(d.dCol, -3);
    EXPECT_EQ(d.dRow, 4);
    EXPECT_EQ(g.DeltaManhattan(&d), 7);
    EXPECT_EQ(g.DeltaAngle(&d), -6711);  // atan2(-3, 4) in 16-bit units
    EXPECT_EQ(g.MakeDelta(&d, -1, 0), 0);
    EXPECT_EQ(g.DeltaManhattan(&d), INT_MAX);
    EXPECT_EQ(g.DeltaAngle(&d), 0);

    const int32_t c = 5 + (5 << 16);
    struct Case {
        int32_t angle;
        int32_t expected;
    };
    for (const Case& k :
         {Case{0, 5 + (6 << 16)}, Case{8191, 5 + (6 << 16)}, Case{8192, 6 + (5 << 16)},
          Case{16384, 6 + (5 << 16)}, Case{32768, 5 + (4 << 16)}, Case{-16384, 4 + (5 << 16)},
          Case{-8193, 4 + (5 << 16)}}) {
        EXPECT_EQ(g.NeighbourInDirection(c, k.angle), k.expected) << k.angle;
    }
    EXPECT_EQ(g.NeighbourInDirection(0, 32768), -1);
    EXPECT_EQ(g.NeighbourInDirection(-1, 0), -1);
}

TEST(AreaCellGrid, RefusesSizesThatCannotBeLaid) {
    AreaCellGrid g;
    for (float s : {0.0f, -1.0f, 1e-9f}) {
        g.SetArea({0.0f, 0.0f, -20.0f, 20.0f, -30.0f, 30.0f, 0.0f}, s);
        EXPECT_FALSE(g.IsValid()) << s;
        const float p[3] = {0.0f, 0.0f, 0.0f};
        EXPECT_EQ(g.IndexAtPoint(p), -1);
    }
}

// Centre 0, extents -10..10, cells of 1: 21 x 21 cells over -10.5..10.5.
AreaCellGrid SquareGrid() {
    AreaCellGrid g;
    g.SetArea({0.0f, 0.0f, -10.0f, 10.0f, -10.0f, 10.0f, 0.0f}, 1.0f);
    return g;
}

int32_t Cell(int32_t col, int32_t row) {
    return col + (row << 16);
}

TEST(AreaCellGrid, ASquareGridAroundTheOrigin) {
    AreaCellGrid g = SquareGrid();
    EXPECT_EQ(g.GetCols(), 21);
    EXPECT_EQ(g.GetRows(), 21);
    const float maxEdge[3] = {10.5f, 0.0f, 0.0f};
    EXPECT_EQ(g.IndexAtPoint(maxEdge), Cell(20, 10));
    const float minEdge[3] = {-10.5f, 0.0f, -10.5f};
    EXPECT_EQ(g.IndexAtPoint(minEdge), Cell(0, 0));
    const float past[3] = {10.51f, 0.0f, 0.0f};
    EXPECT_EQ(g.IndexAtPoint(past), -1);
    EXPECT_EQ(g.NeighbourInDirection(Cell(10, 10), 0x2000), Cell(11, 10));
    EXPECT_EQ(g.NeighbourInDirection(Cell(10, 10), 0x1FFF), Cell(10, 11));
    // Narrower than a cell: one column and one row.
    AreaCellGrid thin;
    thin.SetArea({0.0f, 0.0f, -0.2f, 0.2f, -0.1f, 0.1f, 0.0f}, 1.0f);
    EXPECT_EQ(thin.GetCols(), 1);
    EXPECT_EQ(thin.GetRows(), 1);
    EXPECT_EQ(thin.NextIndex(0), 1 << 16);
    EXPECT_EQ(thin.GetLinearNumber(1 << 16), -1);
}

TEST(AreaCellGrid, FindOnRingWalksTheDiamondAroundItsCentre) {
    AreaCellGrid g = SquareGrid();
    struct Case {
        int32_t i, n, from, expected;
    };
    const Case cases[] = {
        {Cell(3, 3), -1, -1, -1},
        {Cell(3, 3), 0, -1, Cell(3, 3)},
        {Cell(3, 3), 0, Cell(4, 4), -1},
        {-1, 2, -1, -1},
        {Cell(3, 3), 2, -2, -1},  // a from that does not decode
        // Centre (10, 2): from cell i the walk turns towards -col, +row.
        {Cell(10, 0), 2, -1, Cell(9, 1)},
        {Cell(10, 0), 2, Cell(9, 1), Cell(8, 2)},
        {Cell(10, 0), 2, Cell(8, 2), Cell(9, 3)},
        {Cell(10, 0), 2, Cell(11, 1), Cell(10, 0)},
        // Centre (0, 2): three cells of the ring lie left of the grid; the walk passes them.
        {Cell(0, 0), 2, -1, Cell(0, 4)},
        // From outside the grid (column 23) the walk comes in at the first cell inside.
        {Cell(20, 0), 3, Cell(23, 3), Cell(20, 0)},
        // From the centre there is no step.
        {Cell(5, 5), 1, Cell(5, 6), -1},
        // A ring 1001 around (0, 1) misses the grid: back at its start, none.
        {Cell(0, 0), 1, Cell(1000, 0), -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(g.FindOnRing(k.i, k.n, k.from), k.expected) << k.i << " " << k.n << " " << k.from;
    }
    // Walking on from each result visits the ring's 8 cells once around and ends at i.
    int32_t at = g.FindOnRing(Cell(10, 5), 2, -1);
    int visited = 1;
    while (at != Cell(10, 5) && at != -1 && visited < 20) {
        at = g.FindOnRing(Cell(10, 5), 2, at);
        ++visited;
    }
    EXPECT_EQ(at, Cell(10, 5));
    EXPECT_EQ(visited, 8);
}

}  // namespace
