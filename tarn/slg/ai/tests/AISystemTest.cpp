/*
 * Tests the AI system as the hub of the computer player: the start and end of a think, changes of
 * the shown area, queries and marks on the grid, the common script, and counts over the units. The
 * rest of the game is replaced by hooks that answer from globals and record what they are asked to
 * do. Work that takes time advances with RunPhase2, one call a frame. Tests that need a grid hand
 * its bytes to the system's own grid, either during a think or followed by a direct Setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/AiTestSupport.h"
#include "tarn/sv/SvMath.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace tarnfix;

namespace {

// The hook lambdas capture nothing, so their answers and records live in these globals, which
// SetUp resets for every test.
int g_busy = 0;
int32_t g_shown = 0;
int g_posts = 0;
int32_t g_selected = -1;
int g_sent = 0;

class AISystemTest : public aitest::AiTest {
  protected:
    // The hooks are set before the AI system is created, so it finds them from its first frame on.
    void SetUp() override {
        AiTest::SetUp();
        g_busy = 0;
        g_shown = 0;
        g_posts = 0;
        g_selected = -1;
        g_sent = 0;
        AISystemHooks h;
        h.armsBusy = [] { return g_busy; };
        h.shownArea = [] { return g_shown; };
        h.postInterface = [](int32_t message, int32_t, int32_t) {
            // Any message other than 66 fails the test, so g_posts counts posts of that one
            // message.
            EXPECT_EQ(message, 66);
            ++g_posts;
        };
        h.armsSelectArea = [](int32_t area) {
            g_selected = area;
            // Selecting an area makes the arms busy, as a real change would. The test has to clear
            // g_busy and set g_shown itself to let the change finish.
            g_busy = 1;
        };
        h.sendChangeArea = [](int32_t, int32_t, int32_t) { ++g_sent; };
        AISystemSetHooks(&h);
        ai_ = new AISystem(root_);
    }
    void TearDown() override {
        // The system goes first, while its hooks and root_ still exist. A test that has deleted it
        // already leaves ai_ null, which delete accepts.
        delete ai_;
        AISystemSetHooks(nullptr);
        AISystemSetUnitHooks(nullptr);
        AiTest::TearDown();
    }
    AISystem* ai_ = nullptr;
};

}  // namespace

TEST_F(AISystemTest, TheActiveForceAndTheThink) {
    EXPECT_EQ(AISystem::GetInstance(), ai_);
    EXPECT_EQ(AISystem::IsActive(), 0);
    ai_->SetActiveForce(1);
    EXPECT_EQ(AISystem::IsActive(), 1);
    // 255 stands for no force: the current force reads back as -1 and the system counts as
    // inactive.
    ai_->SetActiveForce(255);
    EXPECT_EQ(AISystem::IsActive(), 0);
    EXPECT_EQ(ai_->GetCurrentForce(), -1);
    // A think without a force does nothing.
    ai_->StartThink();
    EXPECT_EQ(ai_->GetStatus() & AISystem::kThinking, 0u);
    // With a force and no force AI the think ends within its frames; the grid is built first.
    GrdFile f;
    f.layers[0] = grdUniform(4, 4, 50);
    // The bytes are kept in a member, so they outlive the frames in which the grid is built from
    // them.
    bytes_ = grdFile(f);
    ai_->SetActiveForce(0);
    testing::internal::CaptureStdout();
    ai_->StartThink();
    EXPECT_EQ(ai_->GetThinkStep(), 1000);
    EXPECT_NE(ai_->GetStatus() & AISystem::kThinking, 0u);
    // The grid's data arrives as the resource's would.
    ai_->GetGrid()->TakeData(bytes_.data(), uint32_t(bytes_.size()));
    // Three frames are enough to build the layer and end the think. The end also clears the active
    // force, so the next think needs SetActiveForce again.
    for (int i = 0; i < 3; ++i)
        system_->RunPhase2();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ai_->IsGridLayerBuilt(), 1);
    EXPECT_EQ(ai_->GetThinkStep(), 0);
    EXPECT_EQ(AISystem::IsActive(), 0);
    // StopThink of a think in progress.
    ai_->SetActiveForce(1);
    ai_->StartThink();
    ai_->StopThink();
    EXPECT_EQ(AISystem::IsActive(), 0);
    EXPECT_EQ(ai_->GetThinkStep(), 0);
    delete ai_;
    // Keeps TearDown from deleting the system a second time. The static calls below still answer
    // with no instance alive.
    ai_ = nullptr;
    EXPECT_EQ(AISystem::GetInstance(), nullptr);
    EXPECT_EQ(AISystem::IsActive(), 0);
}

TEST_F(AISystemTest, AChangeOfAreaWaitsWhileTheArmsAreBusy) {
    g_busy = 1;
    testing::internal::CaptureStdout();
    // The last argument is the area; 7 and 0 are the same pair that the direct request at the end
    // passes after it.
    ai_->OnCommChangeArea(7, 0, 2);
    for (int i = 0; i < 3; ++i)
        system_->RunPhase2();
    EXPECT_EQ(g_posts, 0);
    g_busy = 0;
    // With the arms free the request goes out once. The hook makes them busy again, so the request
    // bit stays set until the new area is shown.
    for (int i = 0; i < 4; ++i)
        system_->RunPhase2();
    EXPECT_EQ(g_posts, 1);
    EXPECT_EQ(g_selected, 2);
    EXPECT_NE(ai_->GetStatus() & AISystem::kAreaRequest, 0u);
    // Both conditions of the end are met by hand: area 2 is shown and the arms are free. The
    // result is then sent once, and the requested area goes back to -1.
    g_shown = 2;
    g_busy = 0;
    system_->RunPhase2();
    system_->RunPhase2();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_posts, 1);
    EXPECT_EQ(g_sent, 1);
    EXPECT_EQ(ai_->GetStatus() & AISystem::kAreaRequest, 0u);
    EXPECT_EQ(ai_->GetCurrentArea(), 2);
    EXPECT_EQ(ai_->GetRequestedArea(), -1);
    EXPECT_NE(out.find("[AI] comm request: change area 2."), std::string::npos);
    const size_t done = out.find("[AI] comm request result: finish change area 2 !");
    EXPECT_NE(done, std::string::npos);
    // The searched words begin 26 characters into the line found, so a search from 40 onwards can
    // find just a second report.
    EXPECT_EQ(out.find("finish change area", done + 40), std::string::npos);
    // The area already shown finishes at once.
    EXPECT_EQ(ai_->RequestChangeArea(2, 7, 0), 1);
    EXPECT_EQ(g_posts, 1);
}

TEST_F(AISystemTest, GridQueries) {
    GrdLayer l = grdUniform(3, 2, 40);
    GrdCell planned;
    // The value 4 in the bits from 20 up reads back as planned action 5, one more. A cell with 0
    // there has no planned action and gives -1.
    planned.flags = 4u << 20;
    planned.height = 7;
    l.at[{2, 1}] = planned;
    l.originX = 5.0f;
    buildLayer(l);
    // The system's own grid is a second one; its queries answer from it.
    FieldEval* g = ai_->GetGrid();
    g->TakeData(bytes_.data(), uint32_t(bytes_.size()));
    g->Setup();
    // Cells are 10 wide and the origin is at x = 5, so cell (2, 1) lies at x = 5 + 2 * 10 = 25 and
    // z = 10.
    const SvVector at{25.0f, 0, 10.0f, 1};
    EXPECT_EQ(ai_->GetPlannedAction(&at), 5);
    const SvVector plain{5.0f, 0, 0.0f, 1};
    EXPECT_EQ(ai_->GetPlannedAction(&plain), -1);
    // 25 to the left of the origin, so off the grid: the query answers -1 as for a cell without a
    // plan.
    const SvVector off{-20.0f, 0, 0.0f, 1};
    EXPECT_EQ(ai_->GetPlannedAction(&off), -1);
    EXPECT_EQ(ai_->GetCellAt(-1, 0), nullptr);
    EXPECT_EQ(ai_->GetCellAt(3, 0), nullptr);
    SvVector p;
    ai_->GetCellPosition(ai_->GetCellAt(2, 1), &p);
    EXPECT_EQ(p.x, 25.0f);
    EXPECT_EQ(p.y, 7.0f);
    EXPECT_EQ(p.z, 10.0f);
    EXPECT_EQ(ai_->GetParam(3000, -1), 0);
    EXPECT_EQ(ai_->GetForce(0), nullptr);
    EXPECT_EQ(ai_->TestLine(0, 1, &plain, &at), 1);
    EXPECT_EQ(ai_->TestLine(3, 1, &plain, &at), 0);
    // The line tests name their area themselves and must leave the grid on the area it had.
    EXPECT_EQ(g->GetArea(), 0);
}

TEST_F(AISystemTest, TheUnitsLineOfSightIsTheGridsSightTest) {
    // A row of five cells from (0, 0): a wall at column 2, a mound of 60 at column 3.
    GrdLayer l = grdUniform(5, 2, 100);
    GrdCell wall;
    // The wall blocks by its flag alone, while the mound blocks by its height, which the line has
    // to clear.
    wall.flags = 0x4;
    l.at[{2, 0}] = wall;
    GrdCell mound;
    mound.height = 60;
    l.at[{3, 1}] = mound;
    buildLayer(l);
    FieldEval* g = ai_->GetGrid();
    g->TakeData(bytes_.data(), uint32_t(bytes_.size()));
    g->Setup();
    const SvVector a{0.0f, 0, 0.0f, 1}, b{40.0f, 0, 0.0f, 1};
    // These points lie in row 1, clear of the wall. At ground height the line passes column 3 at 0
    // + 20, under the mound's 60; with the target at 60 it passes at 45 + 20 = 65.
    const SvVector c{0.0f, 0, 10.0f, 1}, d{40.0f, 0, 10.0f, 1}, dHigh{40.0f, 60.0f, 10.0f, 1};
    const SvVector e{10.0f, 0, 10.0f, 1};
    struct Case {
        int32_t area;
        const SvVector* from;
        const SvVector* to;
        int seen;
    } cases[] = {
        {0, &c, &e, 1},      // open ground
        {0, &a, &b, 0},      // through the wall
        {0, &c, &d, 0},      // over the mound at ground height
        {0, &c, &dHigh, 1},  // 60 * 3/4 + 20 clears the mound
        {1, &c, &e, 0},      // an area without a layer
        {7, &c, &e, 0},      // no such area
        {-1, &c, &e, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SlgAiGridLineOfSight(k.area, 0, k.from, k.to), k.seen)
            << k.area << " " << k.to->x << "," << k.to->y;
    // Queries for areas 1, 7 and -1 came in between, and none of them may leave the grid switched
    // to another area.
    EXPECT_EQ(g->GetArea(), 0);
}

TEST_F(AISystemTest, TheCommonScriptIsPreparedOnce) {
    // Without a resource server the common script is skipped: the load step runs on.
    system_->RunPhase2();
    system_->RunPhase2();
    EXPECT_EQ(ai_->GetLoadStep(), 2);
    EXPECT_EQ(ai_->GetCommonScript(), nullptr);
    Bytes good = nadScript({"CalcSet v0 1", "ThinkEnd"});
    EXPECT_EQ(ai_->PrepareScriptImage(good.data(), uint32_t(good.size())), 1);
    // The system keeps a pointer to the caller's bytes, so the image must stay alive as long as it
    // is the common script.
    EXPECT_EQ(ai_->GetCommonScript(), good.data());
    Bytes bad = nadScript({"CalcSet v40 1", "ThinkEnd"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(ai_->PrepareScriptImage(bad.data(), uint32_t(bad.size())), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // A refused image also drops the accepted one before it, so there is no common script
    // afterwards.
    EXPECT_EQ(ai_->GetCommonScript(), nullptr);
    EXPECT_NE(out.find("[AI] Warning: common script refused: destination variable out of range."),
              std::string::npos)
        << out;
}

namespace {
// A unit as the occupancy test needs it: position in world units, and whether it takes the space
// of a vehicle.
struct Placed {
    int32_t id;
    float x, z;
    int vehicle;
};
std::vector<Placed> g_units;
// Looks the unit up by id and returns 0, with nothing written, for an unknown one. A vehicle is
// two cells in size, a person one.
int placedUnit(int32_t id, FieldEvalUnit* out) {
    for (const Placed& p : g_units)
        if (p.id == id) {
            out->x = p.x;
            out->z = p.z;
            out->vehicle = p.vehicle;
            out->sizeCells = p.vehicle ? 2 : 1;
            return 1;
        }
    return 0;
}
void eachPlaced(void (*fn)(int32_t, const SvVector*, void*), void* user) {
    for (const Placed& p : g_units) {
        // The position lives just for the call, so the callback must not keep the pointer.
        const SvVector at{p.x, 0.0f, p.z, 1.0f};
        fn(p.id, &at, user);
    }
}
}  // namespace

TEST_F(AISystemTest, OccupancyAndThreatMarks) {
    // With cells 10 wide the units stand on cells (1, 1), (5, 1) and (3, 3). The vehicle therefore
    // covers columns 4 to 6 and rows 0 to 2.
    g_units = {{1, 10.0f, 10.0f, 0}, {2, 50.0f, 10.0f, 1}, {3, 30.0f, 30.0f, 0}};
    AISystemUnitHooks h;
    h.forEachUnit = eachPlaced;
    AISystemSetUnitHooks(&h);
    FieldEvalSetUnitQuery(placedUnit);
    GrdFile f;
    f.layers[0] = grdUniform(8, 5, 40);
    bytes_ = grdFile(f);
    FieldEval* g = ai_->GetGrid();
    g->TakeData(bytes_.data(), uint32_t(bytes_.size()));
    g->Setup();
    // The refresh is made for unit 3, so its own cell gets no mark and cannot block it.
    ai_->RefreshOccupancy(3, 0);
    EXPECT_NE(g->GetCellXY(1, 1)->flags & kAICellMarkPerson, 0u);
    // The vehicle of size 2 covers the square of half-size 1 (corners 1.41 cells away, cut to 1).
    for (int y = 0; y <= 2; ++y)
        for (int x = 4; x <= 6; ++x)
            EXPECT_NE(g->GetCellXY(x, y)->flags & kAICellMarkVehicle, 0u) << x << "," << y;
    EXPECT_EQ(g->GetCellXY(3, 1)->flags & kAICellMarkVehicle, 0u);
    EXPECT_EQ(g->GetCellXY(3, 3)->flags & (kAICellMarkVehicle | kAICellMarkPerson), 0u);
    // A marked cell keeps the unit out of it; a second unit over a mark zeroes its evaluation.
    EXPECT_EQ(ai_->CanStandAt(3, g->GetCellXY(1, 1), 0), 0);
    // Unit 1 is marked a second time on its own cell, which is enough to count as a second unit
    // over a mark.
    ai_->MarkUnit(1, nullptr, 0);
    EXPECT_EQ(g->GetCellXY(1, 1)->evaluation, 0);
    // A reset keeps both the zero evaluation and the mark of this cell.
    ai_->ResetGrid(3, 0, 0);
    EXPECT_EQ(g->GetCellXY(1, 1)->evaluation, 0);
    EXPECT_NE(g->GetCellXY(1, 1)->flags & kAICellMarkPerson, 0u);
    // Threats: the cells within 60 of every other unit.
    ai_->MarkThreats(2);
    // Cell (7, 4) lies at (70, 40), about 41 from unit 3, and cell (0, 0) about 14 from unit 1, so
    // both are inside the 60.
    EXPECT_NE(g->GetCellXY(7, 4)->flags & kAICellNear, 0u);
    EXPECT_NE(g->GetCellXY(0, 0)->flags & kAICellNear, 0u);
    g->ClearMarks();
    EXPECT_EQ(g->GetCellXY(1, 1)->flags & kAICellMarkPerson, 0u);
}

namespace {
struct Fielded {
    int32_t id;
    AISystemUnit u;
    int discovered;  // by the other side
};
std::vector<Fielded> g_field;
void eachFielded(void (*fn)(int32_t, const SvVector*, void*), void* user) {
    // No position is passed along; whoever needs one has to ask fieldedInfo for the unit.
    for (const Fielded& f : g_field)
        fn(f.id, nullptr, user);
}
int fieldedInfo(int32_t id, AISystemUnit* out) {
    for (const Fielded& f : g_field)
        if (f.id == id) {
            *out = f.u;
            return 1;
        }
    return 0;
}
int32_t g_started = -1;
// Shorthand for the table below; fields it does not name keep the defaults of AISystemUnit.
AISystemUnit au(int32_t influence, int32_t side, int32_t area, int32_t hp, float x, float y,
                float z) {
    AISystemUnit u;
    u.influence = influence;
    u.side = side;
    u.area = area;
    u.hp = hp;
    u.x = x;
    u.y = y;
    u.z = z;
    return u;
}
}  // namespace

TEST_F(AISystemTest, UnitCountsAndTheNearestHostile) {
    // Unit 1 of influence 0 (side 0) at the origin; hostiles of influence 1 around it.
    g_field = {
        {1, au(0, 0, 0, 10, 0, 0, 0), 1},   {2, au(1, 1, 0, 10, 30, 0, 0), 1},
        {3, au(1, 1, 0, 10, 0, 40, 10), 1}, {4, au(1, 1, 0, 0, 5, 0, 0), 1},
        {5, au(1, 1, 1, 10, 5, 0, 0), 1},   {6, au(1, 1, 0, 10, 8, 0, 0), 0},
        {7, au(0, 0, 0, 10, 2, 0, 0), 1},
    };
    SlgScoutServer::Create();
    for (const Fielded& f : g_field) {
        // Sides are 0 and 1, so 1 - side is the other side, the one that discovers the unit. Unit
        // 6 stays hidden.
        if (f.discovered)
            SlgScoutServer::GetInstance()->SetDiscovered(f.id, 1 - f.u.side, 1);
    }
    AISystemUnitHooks units;
    units.forEachUnit = eachFielded;
    units.unitInfo = fieldedInfo;
    units.relation = [](int32_t a, int32_t b) { return a != b ? 1 : 0; };
    AISystemSetUnitHooks(&units);
    // These hooks take the place of the fixture's, so the globals of the area change play no part
    // in this test.
    AISystemHooks h;
    h.selectedUnit = [] { return int32_t(1); };
    h.startUnitAction = [](int32_t id, int) { g_started = id; };
    h.battleState = [] { return int32_t(2); };
    AISystemSetHooks(&h);
    // Hostiles of influence 0 discovered in area 0: 2, 3 and 4 (5 is elsewhere, 6 hidden).
    EXPECT_EQ(ai_->CountUnitsInArea(0, 0, 0), 3);
    // Mode 1 counts the own units 1 and 7, and mode 2 both kinds together, 2 + 3 = 5. Unit 4 is
    // counted although its hp is 0.
    EXPECT_EQ(ai_->CountUnitsInArea(0, 0, 1), 2);
    EXPECT_EQ(ai_->CountUnitsInArea(0, 0, 2), 5);
    // Within 30 horizontally, alive, same area, discovered: 2 and 3 (3 is 40 above, 10 away).
    EXPECT_EQ(ai_->CountHostilesInRange(1, 30.0f), 2);
    // Unit 2 stands exactly 30 away, so the range includes its limit: 30 counts it and 29 does
    // not.
    EXPECT_EQ(ai_->CountHostilesInRange(1, 29.0f), 1);
    // Nearest in 3D among discovered hostiles: 4 and 5 are both 5 away; the first found wins.
    EXPECT_EQ(ai_->FindNearestHostile(1), 4);
    // An unknown unit has no position to measure from and gives -1. The search above looks neither
    // at hp nor at area, since unit 4 has no hp left and unit 5 is in area 1.
    EXPECT_EQ(ai_->FindNearestHostile(99), -1);
    // The selected unit needs no start; another is asked for.
    ai_->StartUnitAction(1);
    EXPECT_EQ(g_started, -1);
    ai_->StartUnitAction(2);
    EXPECT_EQ(g_started, 2);
    EXPECT_EQ(ai_->IsReadyForAction(), 1);
    EXPECT_EQ(ai_->IsMoveRunning(), 0);
    SlgScoutServer::Destroy();
}

TEST_F(AISystemTest, AThinkWithoutAGridComingEndsAtOnce) {
    ai_->SetActiveForce(1);
    testing::internal::CaptureStdout();
    ai_->StartThink();
    EXPECT_EQ(AISystem::IsActive(), 1);
    // No data is handed to the grid here, unlike in the first test. The think must give up by
    // itself and clear the active force, or the turn would hang.
    for (int i = 0; i < 3; ++i)
        system_->RunPhase2();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(AISystem::IsActive(), 0);
    EXPECT_EQ(ai_->GetThinkStep(), 0);
    EXPECT_NE(log.find("[SLG][AI] <force = 1> No AI grid, think skipped."), std::string::npos)
        << log;
}
