/*
 * Runs route searches over small grids and checks the path, the step costs and directions, the log
 * and the number of frames. A test builds a layer, starts a search between two cells, lets frames
 * pass until it is done and takes the route from the grid's route task. The fixture's route helper
 * bundles these steps with the captured log. The last two tests drive the search themselves,
 * because they watch single slices or need a longer frame limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/slg/ai/tests/AiTestSupport.h"

using namespace tarnfix;

namespace {

struct Point {
    int x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

class AIRouteTaskTest : public aitest::AiTest {
  protected:
    // Searches (x0, y0) -> (x1, y1) without smoothing; the points and the log.
    std::vector<AIRoutePoint> route(int x0, int y0, int x1, int y1, int32_t unit = -1) {
        // Capture starts before the search does, so log also holds what StartRoute prints.
        testing::internal::CaptureStdout();
        grid_->StartRoute(grid_->GetCellXY(x0, y0), grid_->GetCellXY(x1, y1), unit);
        frames = runRoute();
        // The list is taken before StopRoute and is this helper's to free. It is null when no
        // route was found, and the result is then empty.
        AIRoutePoint* r = grid_->GetRouteTask()->TakeRoute(0);
        grid_->StopRoute();
        log = testing::internal::GetCapturedStdout();
        std::vector<AIRoutePoint> out;
        for (AIRoutePoint* p = r; p; p = p->next)
            out.push_back(*p);
        // Freed after the copying. The copies still carry next pointers into the freed list, so
        // callers may use just their values.
        FieldEval::FreeRoute(r);
        return out;
    }
    static std::vector<Point> xy(const std::vector<AIRoutePoint>& r) {
        std::vector<Point> p;
        for (const AIRoutePoint& q : r)
            p.push_back({q.x, q.y});
        return p;
    }
    int32_t frames = 0;
    std::string log;
};

// Reports every id as known, but makes a vehicle of unit 5 alone; the other fields stay as the
// caller set them.
int vehicleUnit(int32_t id, FieldEvalUnit* out) {
    out->vehicle = id == 5;
    return 1;
}

}  // namespace

TEST_F(AIRouteTaskTest, AStraightRowOfFullEvaluation) {
    buildLayer(grdUniform(5, 1, 100));
    const auto people = route(0, 0, 4, 0);
    ASSERT_EQ(people.size(), 5u);
    EXPECT_EQ(people[0].cost, 0.0f);
    EXPECT_EQ(people[0].direction, 0);
    for (size_t i = 1; i < 5; ++i) {
        // The start costs nothing and four steps of 0.1 follow, which gives the logged total of
        // 0.4. The grid count of 5 includes the start.
        EXPECT_FLOAT_EQ(people[i].cost, 0.1f);
        EXPECT_EQ(people[i].direction, 4);
        EXPECT_EQ(people[i].x, int(i));
        EXPECT_EQ(people[i].evaluation, 100);
    }
    EXPECT_NE(log.find("[MakeRoute] Total Cost = 0.400000, Total Grid = 5"), std::string::npos)
        << log;
    EXPECT_EQ(frames, 1);

    // With the query set, unit 5 pays three quarters of the price on the same row: 4 * 0.075 =
    // 0.3.
    FieldEvalSetUnitQuery(vehicleUnit);
    const auto vehicle = route(0, 0, 4, 0, 5);
    ASSERT_EQ(vehicle.size(), 5u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FLOAT_EQ(vehicle[i].cost, 0.075f);
    EXPECT_NE(log.find("Total Cost = 0.300000, Total Grid = 5"), std::string::npos) << log;
}

TEST_F(AIRouteTaskTest, StartAtTheGoalIsOnePoint) {
    buildLayer(grdUniform(3, 3, 50));
    const auto r = route(1, 1, 1, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cost, 0.0f);
    EXPECT_EQ(r[0].direction, 0);
    EXPECT_NE(log.find("Total Cost = 0.000000, Total Grid = 1"), std::string::npos) << log;
}

TEST_F(AIRouteTaskTest, CostlyRunsAndUnreachableGoals) {
    GrdLayer l;
    GrdCell costly;
    costly.flags = kAICellCostly;
    l.legend['8'] = costly;
    GrdCell zero;
    zero.evaluation = 0;
    l.legend['z'] = zero;
    const struct {
        const char* what;
        std::vector<std::string> rows;
        size_t points;
    } cases[] = {
        {"two costly cells are crossed", {"o88oo"}, 5},
        {"three costly cells in a row are not", {"o888o"}, 0},
        {"a goal behind holes", {"oo.o"}, 0},
        {"a goal of evaluation 0", {"oooz"}, 0},
        {"a closed diagonal corner", {"o.", ".o"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        l.rows = c.rows;
        buildLayer(l);
        // The goal is the last cell of the last row: (4, 0) for "o88oo", and (1, 1) for the corner
        // case, where both cells beside the diagonal are holes.
        const int w = int(c.rows[0].size()), h = int(c.rows.size());
        const auto r = route(0, 0, w - 1, h - 1);
        EXPECT_EQ(r.size(), c.points);
        if (!c.points) {
            EXPECT_NE(log.find("[MakeRoute] Cannot Detect route. Final Cost = "),
                      std::string::npos);
        }
        EXPECT_NE(grid_->IsRouteDone(), 0);
    }
}

// The most recently pushed of equal f wins: these lists pin the order of the search.
TEST_F(AIRouteTaskTest, TieBreaksFollowThePushOrder) {
    // In the first case one diagonal and one straight step reach the goal in either order at the
    // same price, and the diagonal is expected first. A change in the order of pushing neighbours
    // would keep the costs but change these lists.
    const struct {
        std::vector<std::string> rows;
        Point from, to;
        std::vector<Point> points;
    } cases[] = {
        {{"ooo", "ooo"}, {0, 0}, {2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
        {{"ooo", "ooo"}, {0, 1}, {2, 0}, {{0, 1}, {1, 0}, {2, 0}}},
        // Diagonals past a hole fail the vehicle test; of the two equal ways the later pushed
        // (downwards) wins.
        {{"oooo", "o..o", "oooo"},
         {0, 1},
         {3, 1},
         {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 1}}},
        {{"ooo", "o.o", "ooo"}, {0, 0}, {2, 2}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {{"5555", "5995", "5555"}, {0, 0}, {3, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
    };
    for (const auto& c : cases) {
        GrdLayer l;
        l.rows = c.rows;
        buildLayer(l);
        const auto r = xy(route(c.from.x, c.from.y, c.to.x, c.to.y));
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].x, c.points[i].x) << c.rows[0] << " point " << i;
            EXPECT_EQ(r[i].y, c.points[i].y) << c.rows[0] << " point " << i;
        }
    }
}

TEST_F(AIRouteTaskTest, ASliceExpandsAtMost89Nodes) {
    GrdLayer l = grdUniform(60, 60, 10);
    GrdCell zero;
    zero.evaluation = 0;
    // A goal of evaluation 0 cannot be entered, so the search goes on through the reachable cells
    // and fills many slices before it gives up.
    l.at[{59, 59}] = zero;
    buildLayer(l);
    grid_->StartRoute(grid_->GetCellXY(0, 0), grid_->GetCellXY(59, 59), -1);
    AIRouteTask* t = grid_->GetRouteTask();
    int full = 0;
    testing::internal::CaptureStdout();
    while (!grid_->IsRouteDone()) {
        system_->RunPhase2();
        EXPECT_LE(t->GetSliceExpanded(), 89);
        EXPECT_LE(t->GetSliceDirections(), 801);
        if (t->GetSliceExpanded() == 89) {
            // 801 is 89 * 9, so a full slice counts nine directions for each node it expands.
            EXPECT_EQ(t->GetSliceDirections(), 801);
            ++full;
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_GT(full, 10);
    EXPECT_EQ(t->TakeRoute(0), nullptr);
}

TEST_F(AIRouteTaskTest, TheSearchTimesOutOnFrame241) {
    GrdLayer l = grdUniform(128, 128, 100);
    GrdCell zero;
    zero.evaluation = 0;
    l.at[{127, 127}] = zero;
    buildLayer(l);
    testing::internal::CaptureStdout();
    grid_->StartRoute(grid_->GetCellXY(0, 0), grid_->GetCellXY(127, 127), -1);
    // The limit of 1000 frames lies far above 241, so it is the search that stops here and not the
    // helper.
    const int32_t n = runRoute(1000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, 241);
    EXPECT_NE(out.find("[MakeRoute] Cannot Detect route by Time Out.(0, 0) -> (127, 127)"),
              std::string::npos);
    EXPECT_EQ(grid_->GetRouteTask()->TakeRoute(0), nullptr);
}
