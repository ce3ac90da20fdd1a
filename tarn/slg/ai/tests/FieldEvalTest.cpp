/*
 * Pins down the field grid by building small maps from text rows and checking cell lookup, line
 * and standing tests, routing, build limits, refused input and the evaluation operations.
 * Typically a test fills a layer, hands it to the rig's build helpers and then asks the grid
 * directly. Blockers, areas and units come from plain query functions that a test installs and the
 * rig removes afterwards. Failures show up as a code in the error dialog, as warnings on stdout or
 * as an exception from the rig's error trap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/slg/ai/tests/AiTestSupport.h"
#include "tarn/sv/SvMath.h"

using namespace tarnfix;

namespace {

class FieldEvalTest : public aitest::AiTest {};

int g_standing[3];
int blockersStanding(uint32_t id, FieldEvalObject* out) {
    if (id < 11 || id > 13)
        return 0;
    out->standing = g_standing[id - 11];
    out->kind = 1;
    return 1;
}
// Makes any area count as existing, so that a layer without cells is a missing grid and not an
// unused area.
int anyArea(int32_t) {
    return 1;
}

}  // namespace

// The expected values fit 0.1 + 9.9 x (1 - e / 100)^2: evaluation 50 gives 0.1 + 9.9 x 0.25 =
// 2.575. From 100 up the factor stays at 0.1, so 255 costs no less than 100.
TEST(AIStepCostFactor, ByEvaluation) {
    const struct {
        int32_t e;
        float factor;
    } cases[] = {{1, 9.803f}, {50, 2.575f}, {99, 0.10099f}, {100, 0.1f}, {255, 0.1f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AIStepCostFactor(c.e), c.factor, 1e-4f) << c.e;
}

TEST_F(FieldEvalTest, WorldPositionsRoundToCells) {
    GrdLayer l = grdUniform(4, 3, 100);
    l.originX = 100.0f;
    l.originZ = -50.0f;
    buildLayer(l);
    // The origin is the centre of cell (0, 0) and cells are 10 wide. Upwards, half a cell moves on
    // to the next: 114.9 is column 1 and 115.0 column 2. Below the origin, column 0 holds until a
    // full cell away: 90.1 is still column 0, 90.0 is column -1.
    const struct {
        float x, z;
        int found, col, row;
    } cases[] = {
        {100.0f, -50.0f, 1, 0, 0}, {114.9f, -50.0f, 1, 1, 0}, {115.0f, -50.0f, 1, 2, 0},
        {90.1f, -40.1f, 1, 0, 1},  {90.0f, -50.0f, 0, -1, 0}, {135.0f, -50.0f, 0, 4, 0},
        {100.0f, -25.0f, 0, 0, 3}, {100.0f, -25.1f, 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        SvVector p{c.x, 0.0f, c.z, 1.0f};
        // 99 is none of the expected values, so an index left unwritten is noticed; the indexes
        // are written for misses too, as -1, 4 or 3.
        int32_t col = 99, row = 99;
        const int hit = grid_->WorldToCell(&p, &col, &row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(hit, c.found);
        AIGridCell* cell = grid_->GetCellAt(c.x, c.z);
        EXPECT_EQ(cell != nullptr, hit != 0);
        if (cell) {
            EXPECT_EQ(cell->x, c.col);
            EXPECT_EQ(cell->y, c.row);
        }
    }
}

TEST_F(FieldEvalTest, AHoleIsNeverPassable) {
    GrdLayer l;
    l.rows = {"ooooo", "oo.oo", "ooooo"};
    buildLayer(l);
    EXPECT_EQ(grid_->GetCellXY(2, 1), nullptr);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(FieldEval::CellPassable(nullptr, kind, 0, 0, 0), 0) << kind;
        // Kind 2 is left out: its line passes with the obstacle at column 2, as LineTestsByKind
        // shows for oo#o.
        if (kind != 2) {
            EXPECT_EQ(
                grid_->TestLine(grid_->GetCellXY(0, 1), grid_->GetCellXY(4, 1), kind, 0, 0, 0), 0)
                << kind;
        }
    }
    EXPECT_EQ(grid_->CanStandAt(grid_->GetCellXY(1, 1), -1, 2, 0, 0), 0);
    EXPECT_EQ(grid_->CanStandAt(grid_->GetCellXY(0, 0), -1, 1, 0, 0), 1);
    // Step 0 from the corner leaves the grid and gives -1. Step 4 from (1, 1) is one column to the
    // right: 1 x 5 + 2 = 7, the slot of the hole, so an index alone does not mean that a cell is
    // there.
    EXPECT_EQ(grid_->NeighbourIndex(0, 0, 0), -1);
    EXPECT_EQ(grid_->NeighbourIndex(1, 1, 4), 7);
}

TEST_F(FieldEvalTest, LineTestsByKind) {
    GrdLayer l;
    GrdCell wall;
    wall.flags = kAICellBlocked;
    l.legend['#'] = wall;
    GrdCell high;
    high.height = 21;
    l.legend['^'] = high;
    const struct {
        const char* row;
        int kind, result;
    } cases[] = {
        {"oooo", 1, 1},
        {"o#oo", 1, 0},
        {"oo#o", 1, 0},
        // Kind 2 succeeds once more than two cells were walked, whatever failed.
        {"o#oo", 2, 0},
        {"oo#o", 2, 1},
        {"ooo#", 2, 1},
        {"oo^o", 1, 0},
        {"oo^o", 3, 1},
        {"oo#o", 4, 0},
        {"oo#o", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " kind " << c.kind);
        l.rows = {c.row};
        buildLayer(l);
        EXPECT_EQ(grid_->TestLine(grid_->GetCellXY(0, 0), grid_->GetCellXY(3, 0), c.kind, 0, 0, 0),
                  c.result);
    }
}

TEST_F(FieldEvalTest, ACellWhoseBlockersAreGoneIsPassableAfterRefresh) {
    GrdLayer l;
    GrdCell blocked;
    blocked.flags = kAICellBlocked;
    blocked.blockers[0] = 11;
    blocked.blockers[1] = 12;
    blocked.blockers[2] = 13;
    l.legend['#'] = blocked;
    l.rows = {"o#o"};
    buildLayer(l);
    FieldEvalSetObjectQuery(blockersStanding);
    const AIGridCell* a = grid_->GetCellXY(0, 0);
    const AIGridCell* b = grid_->GetCellXY(2, 0);
    const AIGridCell* mid = grid_->GetCellXY(1, 0);
    g_standing[0] = 0;
    g_standing[1] = 0;
    g_standing[2] = 1;
    grid_->RefreshObjects();
    EXPECT_EQ(grid_->TestLine(a, b, 1, 0, 0, 0), 0);
    EXPECT_EQ(grid_->CanStandAt(mid, -1, 1, 0, 0), 0);
    // Until now one standing blocker of three was enough to keep the cell closed. The refresh
    // updates cells in place, so the pointers taken before it stay usable.
    g_standing[2] = 0;
    grid_->RefreshObjects();
    EXPECT_NE(mid->flags & kAICellBlockersGone, 0u);
    EXPECT_EQ(grid_->TestLine(a, b, 1, 0, 0, 0), 1);
    EXPECT_EQ(grid_->CanStandAt(mid, -1, 1, 0, 0), 1);
    EXPECT_EQ(grid_->GetState() & FieldEval::kRefreshing, 0u);
}

TEST_F(FieldEvalTest, AStraightRouteSmoothsToItsEnds) {
    // Without an edge to keep, the points between the ends are dropped and 2 remain. kAIEdgeKeep
    // on edge 4 of column 2, the edge towards column 3, holds one more point, so 3 remain.
    const struct {
        uint8_t keepEdge;
        int points;
    } cases[] = {{0, 2}, {kAIEdgeKeep, 3}};
    for (const auto& c : cases) {
        GrdLayer l = grdUniform(5, 1, 100);
        GrdCell mid;
        mid.edges[4] = c.keepEdge;
        l.at[{2, 0}] = mid;
        buildLayer(l);
        grid_->StartRoute(grid_->GetCellXY(0, 0), grid_->GetCellXY(4, 0), 7);
        runRoute();
        AIRoutePoint* r = grid_->TakeRoute();
        int n = 0;
        for (AIRoutePoint* p = r; p; p = p->next)
            ++n;
        EXPECT_EQ(n, c.points);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x, 0);
        EXPECT_NE(grid_->GetCellXY(0, 0)->flags & kAICellOnRoute, 0u);
        EXPECT_EQ(grid_->GetCellXY(1, 0)->flags & kAICellOnRoute, 0u);
        FieldEval::FreeRoute(r);
        EXPECT_EQ(grid_->GetRouteTask(), nullptr);
    }
}

TEST_F(FieldEvalTest, WorkPastTheLimitReportsAndTheBuildGoesOn) {
    GrdFile f;
    f.layers[0] = grdUniform(117, 117, 10);
    f.layers[1] = grdUniform(10, 10, 10);
    build(f);
    // A cell counts 36: 117 x 117 x 36 = 492804 and 10 x 10 x 36 = 3600. This sum, 496404, raises
    // no report; the next one, 507204, does, so the limit lies between them.
    EXPECT_EQ(grid_->GetWorkTotal(), 492804u + 3600u);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    f.layers[1] = grdUniform(20, 20, 10);
    build(f);
    EXPECT_EQ(grid_->GetWorkTotal(), 492804u + 14400u);
    EXPECT_EQ(ErrorDialogLastCode(), 6011);
    EXPECT_NE(std::string(ErrorDialogLastText()).find("[ERROR][AI] Grid heap is Low."),
              std::string::npos);
    EXPECT_NE(grid_->GetState() & FieldEval::kBuilt, 0u);
    grid_->SetArea(1);
    EXPECT_NE(grid_->GetCellXY(19, 19), nullptr);
}

TEST_F(FieldEvalTest, ARebuildFreesEveryLayerAndResetsTheTotal) {
    GrdFile f;
    f.layers[0] = grdUniform(4, 4, 10);
    f.layers[3] = grdUniform(2, 2, 10);
    const Bytes bytes = grdFile(f);
    YqHeapStats st;
    YqHeapGetStats(YqGetDefaultHeap(), &st);
    // Taken before the first build, so after FreeLayers the free bytes show whether the three
    // rebuilds left an allocation behind.
    const uint32_t before = st.freeBytes;
    for (int i = 0; i < 3; ++i) {
        buildBytes(bytes);
        // A cell counts 4 + 32: 16 x 4 + 16 x 32 for area 0 and 4 x 4 + 4 x 32 for area 3. The sum
        // is the same in each round because a rebuild starts from zero.
        EXPECT_EQ(grid_->GetWorkTotal(), 64u + 512u + 16u + 128u);
    }
    grid_->FreeLayers();
    YqHeapGetStats(YqGetDefaultHeap(), &st);
    EXPECT_EQ(st.freeBytes, before);
}

TEST_F(FieldEvalTest, AnEmptyLayerAfterABuildIsNoGrid) {
    GrdFile f;
    f.layers[0] = grdUniform(3, 3, 10);
    build(f);
    FieldEvalSetAreaQuery(anyArea);
    grid_->SetArea(2);
    testing::internal::CaptureStdout();
    grid_->RequestBuild();
    grid_->RequestBuild();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ErrorDialogReportCount(), 1);
    EXPECT_EQ(ErrorDialogLastCode(), 6011);
    EXPECT_NE(out.find("[AI][FieldEval] Warning: Grid area 2 has no cells."), std::string::npos);
    EXPECT_EQ(grid_->HasCells(), 0);
    // Before any build, a missing grid for an existing area stops the program.
    auto* fresh = new FieldEval(root_);
    EXPECT_THROW(fresh->RequestBuild(), TrapHit);
    delete fresh;
}

// Each broken layer is refused with 6011; the good layer of area 1 stays.
TEST_F(FieldEvalTest, BrokenLayersAreRefused) {
    GrdFile f;
    f.layers[0] = grdUniform(3, 2, 10);
    f.layers[0]->rows[1] = "o.o";
    f.layers[1] = grdUniform(2, 2, 10);
    const Bytes good = grdFile(f);
    // Layer 0 is a 16-byte header, 6 entries of 4 bytes for its 3 x 2 slots, then 32 bytes for
    // each cell. Entries count from the header, so the first cell is at 16 + 24 = 40; the hole
    // leaves 5 cells, and 40 + 160 is the first offset past them.
    const uint32_t l0 = kGrdDataOffset + grdLayerOffset(good, 0);
    const uint32_t cellBase = l0 + 16 + 4 * 6;
    const struct {
        const char* what;
        void (*patch)(Bytes&, uint32_t l0, uint32_t cellBase);
    } cases[] = {
        {"offset past the data",
         [](Bytes& b, uint32_t, uint32_t) { putBE32(b, kGrdDataOffset + 12, 0xFFFF0); }},
        {"header cut by the data end",
         [](Bytes& b, uint32_t, uint32_t) {
             putBE32(b, kGrdDataOffset + 12, uint32_t(b.size()) - kGrdDataOffset - 8);
         }},
        {"entries not width x height",
         [](Bytes& b, uint32_t l, uint32_t) { putBE16(b, l + 14, 5); }},
        {"width above 128",
         [](Bytes& b, uint32_t l, uint32_t) {
             // Height and entry count go to 0 together, so that 129 x 0 still matches the entry
             // count and only the width is left to refuse.
             putBE16(b, l + 8, 129);
             putBE16(b, l + 10, 0);
             putBE16(b, l + 14, 0);
         }},
        {"cells past the resource",
         [](Bytes& b, uint32_t l, uint32_t) { putBE16(b, l + 12, 600); }},
        {"entry before the cell block",
         [](Bytes& b, uint32_t l, uint32_t) { putBE32(b, l + 16, 4); }},
        {"entry off a cell",
         [](Bytes& b, uint32_t l, uint32_t) { putBE32(b, l + 16, 16 + 24 + 8); }},
        {"entry past the cells",
         [](Bytes& b, uint32_t l, uint32_t) { putBE32(b, l + 16, 16 + 24 + 32 * 5); }},
    };
    (void)cellBase;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        c.patch(b, l0, cellBase);
        ErrorDialogClear();
        // Area 1 is current because layer 0 has no cells after the refusal.
        buildBytes(b, 1);
        EXPECT_EQ(ErrorDialogLastCode(), 6011);
        EXPECT_EQ(grid_->GetLayer(0).header, 0u);
        EXPECT_NE(grid_->GetCellXY(1, 1), nullptr);
        grid_->SetArea(0);
        EXPECT_EQ(grid_->HasCells(), 0);
    }
    // The unbroken file builds both.
    ErrorDialogClear();
    buildBytes(good);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    // Null although the layer is built: (1, 1) is the hole in row o.o.
    EXPECT_EQ(grid_->GetCellXY(1, 1), nullptr);
    EXPECT_NE(grid_->GetCellXY(2, 1), nullptr);
}

TEST_F(FieldEvalTest, TheBestCellIsFoundEvenWhenAlone) {
    GrdLayer l = grdUniform(4, 1, 0);
    GrdCell lone;
    lone.evaluation = 30;
    l.at[{2, 0}] = lone;
    buildLayer(l);
    EXPECT_EQ(grid_->FindBestCell(1, nullptr), grid_->GetCellXY(2, 0));
    // Equal evaluations: the nearer or the farther of a position, else the first met.
    l = grdUniform(4, 1, 30);
    buildLayer(l);
    SvVector p{31.0f, 0, 0, 1};
    // x = 31 is closest to column 3, centred on 30, and farthest from column 0; the first argument
    // 1 asks for the near one, 0 for the far one.
    EXPECT_EQ(grid_->FindBestCell(1, &p), grid_->GetCellXY(3, 0));
    EXPECT_EQ(grid_->FindBestCell(0, &p), grid_->GetCellXY(0, 0));
    EXPECT_EQ(grid_->FindBestCell(1, nullptr), grid_->GetCellXY(0, 0));
    grid_->ClearEvaluation();
    EXPECT_EQ(grid_->FindBestCell(1, nullptr), nullptr);
}

TEST_F(FieldEvalTest, ARequestWhileTheResourceLoadsKeepsWaiting) {
    FieldEvalSetAreaQuery(anyArea);
    grid_->SetResourceId(0x1234);
    grid_->RequestBuild();
    EXPECT_NE(grid_->GetState() & FieldEval::kFromResource, 0u);
    // A resource id is set, so a second request while nothing is loaded waits; without one, the
    // missing grid would stop the program.
    EXPECT_NO_THROW(grid_->RequestBuild());
    EXPECT_EQ(grid_->GetResourceId(), 0x1234u);
    EXPECT_NE(grid_->GetState() & FieldEval::kFromResource, 0u);
    // Without a resource server the load fails: no grid, reported once, and no stop later.
    testing::internal::CaptureStdout();
    grid_->Load();
    EXPECT_NO_THROW(grid_->RequestBuild());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[AI][FieldEval] Warning: Grid resource failed to load."),
              std::string::npos);
    EXPECT_EQ(ErrorDialogReportCount(), 1);
    EXPECT_EQ(grid_->HasCells(), 0);
}

namespace {
int unitAtOrigin(int32_t id, FieldEvalUnit* out) {
    if (id != 1)
        return 0;
    out->sizeCells = 1;
    return 1;
}
}  // namespace

// The evaluation operations on a row of five cells 10 apart, the target at column 0.
TEST_F(FieldEvalTest, EvaluationOperations) {
    GrdCell wall;
    wall.flags = kAICellBlocked;
    wall.evaluation = 10;
    GrdCell near;
    near.flags = kAICellNear;
    near.evaluation = 10;
    GrdCell unused;
    unused.flags = kAICellNoEval;
    unused.evaluation = 10;
    GrdCell zero;
    zero.evaluation = 0;
    const struct {
        const char* what;
        const char* row;
        void (*op)(FieldEval*, const SvVector*);
        // With the target at 0 and a reach of 40, nearer adds 20 x (1 - d / 40): 20, 15, 10, 5 and
        // 0 on top of 10; farther adds 20 x d / 40. The ring's bounds are exclusive, so of 10 to
        // 30 only column 2 at 20 gains 7, while the zero operations include theirs: 20 clears
        // columns 0 to 2. For the wrap, 90 + 200 = 290 is stored as 34, and the lower bound -1
        // lets distance 0 in.
        std::vector<int> evaluations;
    } cases[] = {
        {"nearer",
         "11111",
         [](FieldEval* g, const SvVector* t) { g->EvalNearer(t, 40.0f, 20); },
         {30, 25, 20, 15, 10}},
        {"farther",
         "11111",
         [](FieldEval* g, const SvVector* t) { g->EvalFarther(t, 40.0f, 20); },
         {10, 15, 20, 25, 30}},
        {"nearer skips evaluation 0 and 0x1",
         "1zu11",
         [](FieldEval* g, const SvVector* t) { g->EvalNearer(t, 40.0f, 20); },
         {30, 0, 10, 15, 10}},
        {"ring",
         "11111",
         [](FieldEval* g, const SvVector* t) { g->EvalRing(t, 10.0f, 30.0f, 7); },
         {10, 10, 17, 10, 10}},
        {"zero near",
         "1n1nn",
         [](FieldEval* g, const SvVector* t) { g->EvalZeroNear(t, 30.0f); },
         {10, 0, 10, 0, 10}},
        {"zero inside",
         "11111",
         [](FieldEval* g, const SvVector* t) { g->EvalZeroInside(t, 20.0f); },
         {0, 0, 0, 10, 10}},
        {"the byte wraps",
         "99999",
         [](FieldEval* g, const SvVector* t) { g->EvalRing(t, -1.0f, 100.0f, 200); },
         {34, 34, 34, 34, 34}},
        {"seen",
         "11#11",
         [](FieldEval* g, const SvVector* t) { g->EvalSeen(t, 40.0f, 20); },
         {30, 30, 10, 10, 10}},
        {"hidden",
         "11#11",
         [](FieldEval* g, const SvVector* t) { g->EvalHidden(t, 40.0f, 20); },
         // Column 4's kind-2 line walks three cells before the wall: it counts as a line.
         {10, 10, 30, 30, 10}},
        {"behind cover",
         "11#11",
         [](FieldEval* g, const SvVector* t) { g->EvalBehindCover(t, 40.0f, 20); },
         {10, 10, 30, 30, 30}},
        {"reachable",
         "11#11",
         [](FieldEval* g, const SvVector*) { g->EvalReachable(1, 40.0f, 0, 0); },
         {20, 20, 10, 20, 20}},
    };
    // The check after the loop reads the grid left by the last case, so reachable has to stay
    // last. There, the cells behind the wall rise to 20 like those before it; only the blocked
    // cell stays at 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrdLayer l;
        l.rows = {c.row};
        l.legend['#'] = wall;
        l.legend['n'] = near;
        l.legend['u'] = unused;
        l.legend['z'] = zero;
        GrdCell high;
        high.evaluation = 90;
        l.legend['9'] = high;
        l.legend['1'].evaluation = 10;
        if (std::string(c.what) == "the byte wraps")
            for (auto& [k, v] : l.legend)
                v.evaluation = 90;
        buildLayer(l);
        FieldEvalSetUnitQuery(unitAtOrigin);
        const SvVector target{0.0f, 0.0f, 0.0f, 1.0f};
        c.op(grid_, &target);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(grid_->GetCellXY(x, 0)->evaluation, c.evaluations[size_t(x)]) << x;
    }
    // Reachable marks what the unit cannot stand on.
    EXPECT_NE(grid_->GetCellXY(2, 0)->flags & kAICellUnusable, 0u);
}
