// Putting units on the map: the deployment checks and their limits, the cell search on the AI
// grid and the placement task's three modes.
#include <gtest/gtest.h>

#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitPlaceTask.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

class PlayingMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return 5; }
};

class SlgUnitPlacementTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        slg_ = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i)
            slg_->battleInfo.influences[i].bound = 1;
        // Rule bytes 21..34: total 21+n-1, the leader's 25+n-1, another player's 29+n-1, kinds 3
        // and 4 at 33 and 34; each byte holds its own offset so a read shows where it was.
        for (uint32_t b = 0; b < sizeof rule_; ++b)
            rule_[b] = static_cast<uint8_t>(b);
        slg_->slgRecord = rule_;
        slg_->GetSlice()->missionId = 1;
        ASSERT_NE(BmGetMissionEntry(-1), nullptr);
        BmGetMissionEntry(-1)->record = mission_;
        // Area 0 takes 3 units of side 0.
        area_[40] = 3;
        area_[41] = 3;
        slg_->battleInfo.areas[0].record = area_;
        player_ = &slg_->players[0];
        player_->Setup(0, 0);
        slg_->SetPlayer(0, player_);
        player_->memberId = 0;
    }
    void TearDown() override {
        slg_->battleInfo.areas[0].record = nullptr;
        slg_->slgRecord = nullptr;
        BmGetMissionEntry(-1)->record = nullptr;
        UnitTestBase::TearDown();
    }
    void setMissionKind(int32_t kind) { std::memcpy(mission_, &kind, 4); }
    BmSlgGameInfo* slg_ = nullptr;
    BmSlgArmyPlayer* player_ = nullptr;
    uint8_t rule_[64] = {};
    uint8_t mission_[16] = {};
    uint8_t area_[64] = {};
};

TEST_F(SlgUnitPlacementTest, LimitsFollowTheRuleKindAndThePlayerCount) {
    ASSERT_NE(BmGetMissionEntry(-1), nullptr);
    struct Case {
        int32_t kind;
        int32_t total, leader, other;
    };
    const Case offline[] = {
        {0, 21, 25, 29}, {2, 21, 25, 29}, {3, 33, 33, 33}, {4, 34, 34, 34}, {5, 0, 0, 0}};
    for (const Case& c : offline) {
        SCOPED_TRACE(c.kind);
        setMissionKind(c.kind);
        EXPECT_EQ(SlgGetActivePlayerCount(), 1);
        EXPECT_EQ(SlgGetTotalUnitLimit(), c.total);
        EXPECT_EQ(SlgGetPlayerUnitLimit(0), c.leader);
        EXPECT_EQ(SlgGetPlayerUnitLimit(1), c.other);
    }
    // Two members playing in a connected match: kind 0 reads bytes 22, 26 and 30.
    auto* network = new NetworkProcess(root_);
    auto* match = new PlayingMatch();
    match->own.state = 8;
    match->members[1].state = 8;
    network->SetMatch(match);
    setMissionKind(0);
    EXPECT_EQ(SlgGetActivePlayerCount(), 2);
    EXPECT_EQ(SlgGetTotalUnitLimit(), 22);
    EXPECT_EQ(SlgGetPlayerUnitLimit(0), 26);
    EXPECT_EQ(SlgGetPlayerUnitLimit(1), 30);
    delete network;
}

TEST_F(SlgUnitPlacementTest, DeploymentResultCodes) {
    setMissionKind(0);
    // Total 2 for the side, 3 in area 0, 1 for the player (bytes 21 and 25).
    rule_[21] = 2;
    rule_[25] = 1;
    EXPECT_EQ(SlgCanDeployToArea(0, -1), kSlgDeployInvalid);
    EXPECT_EQ(SlgCanDeployToArea(0, 1), kSlgDeployInvalid);  // no area record
    EXPECT_EQ(SlgCanDeployToArea(3, 0), kSlgDeployInvalid);  // no player entry
    EXPECT_EQ(SlgCanDeployToArea(0, 0), kSlgDeployAllowed);
    SlgUnit* a = unit(0);
    a->listData = player_;
    EXPECT_EQ(SlgCanDeployToArea(0, 0), kSlgDeployPlayerLimit);
    rule_[25] = 5;
    EXPECT_EQ(SlgCanDeployToArea(0, 0), kSlgDeployAllowed);
    // The area holds 0 units of the side: allowed until the capacity is met.
    area_[40] = 0;
    EXPECT_EQ(SlgCanDeployToArea(0, 0), kSlgDeployAreaFull);
    // A full side answers 5 before a full area answers 3.
    unit(0);
    EXPECT_EQ(SlgCanDeployToArea(0, 0), kSlgDeploySideLimit);
    // Onto a map object and where a unit stands.
    EXPECT_EQ(SlgCanDeployToObject(0, 0), kSlgDeployInvalid);
    EXPECT_EQ(SlgCanDeployToObject(0, 7), kSlgDeployInvalid);
    SlgMapDataObject o;
    o.instanceId = 7;
    o.area = 0;
    SlgMapDataServer::Create()->Add(o);
    EXPECT_EQ(SlgCanDeployToObject(0, 7), kSlgDeploySideLimit);
    EXPECT_EQ(SlgCanDeployToUnit(0, -1), kSlgDeployInvalid);
    EXPECT_EQ(SlgCanDeployToUnit(0, a->GetUnitId()), kSlgDeploySideLimit);
    a->SetHp(0);
    EXPECT_EQ(SlgCanDeployToUnit(0, a->GetUnitId()), kSlgDeployInvalid);
}

class SlgUnitGridTest : public SlgUnitPlacementTest {
  protected:
    void SetUp() override {
        SlgUnitPlacementTest::SetUp();
        // The grid reads the units and marks their cells through the unit system's hooks.
        SlgUnitLink();
        aitest::makeGridSystem(root_, aitest::gridLayer(10, 10));
    }
    void TearDown() override {
        AISystem::Destroy();
        SlgUnitPlacementTest::TearDown();
    }
    static AIGridCell* cell(int32_t x, int32_t z) { return aitest::gridCell(x, z); }
    SvVector cellCentre(int32_t x, int32_t z) {
        SvVector p;
        SlgAiGridCellPosition(cell(x, z), &p);
        return p;
    }
};

TEST_F(SlgUnitGridTest, CellSearchResults) {
    // A vehicle: one pass with its own size class (a soldier's first pass takes one more).
    SlgUnit* u = unit<Vehicle>();
    u->sizeClass = 1;
    SlgUnitCellSearch search;
    search.unit = u;
    // A usable goal cell is the result.
    SvVector goal = cellCentre(4, 4);
    search.Search(&goal);
    EXPECT_EQ(search.resultCell, cell(4, 4));
    EXPECT_FLOAT_EQ(search.resultPos.x, 45.0f);
    EXPECT_FLOAT_EQ(search.resultPos.z, 45.0f);
    // Outside the grid: the goal and no cell.
    const SvVector outside = {-50.0f, 3.0f, 20.0f, 1.0f};
    search.Search(&outside);
    EXPECT_EQ(search.resultCell, nullptr);
    EXPECT_FLOAT_EQ(search.resultPos.x, -50.0f);
    EXPECT_FLOAT_EQ(search.resultPos.y, 3.0f);
    // A held goal cell: mode 0 spirals from the goal; the first leg goes +z.
    cell(4, 4)->flags |= kAICellMarkPerson;
    search.Search(&goal);
    EXPECT_EQ(search.resultCell, cell(4, 5));
    // The spiral turns with the heading: 0x4000 starts with the second direction (-x).
    search.heading = 0x4000;
    search.Search(&goal);
    EXPECT_EQ(search.resultCell, cell(3, 4));
    // No usable cell anywhere: the goal, no cell.
    for (int32_t z = 0; z < 10; ++z)
        for (int32_t x = 0; x < 10; ++x)
            cell(x, z)->flags = kAICellWall;
    search.Search(&goal);
    EXPECT_EQ(search.resultCell, nullptr);
    EXPECT_FLOAT_EQ(search.resultPos.x, goal.x);
}

TEST_F(SlgUnitGridTest, FootprintsOverlapWithinCPlusD) {
    struct Case {
        int32_t dx, dz;
        int overlap;
    };
    // c = 1, d = 2: cells exactly 3 apart overlap, 4 do not.
    const Case cases[] = {{3, 3, 1}, {-3, 3, 1}, {4, 0, 0}, {0, -4, 0}, {0, 0, 1}, {4, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dz);
        EXPECT_EQ(SlgFootprintsOverlap(5, 5, 2, 5 + c.dx, 5 + c.dz, 1), c.overlap);
    }
}

TEST_F(SlgUnitGridTest, ExactPlacementLeavesTheGridMarks) {
    SlgUnit* u = unit();
    cell(7, 7)->flags |= kAICellMarkPerson;  // a stale mark a refresh would clear
    auto* task = new SlgUnitPlaceTask(root_);
    const SvVector at = {42.0f, 1.0f, 33.0f, 1.0f};
    const SvRot rot = {0, 0x2000, 0, 0};
    task->Start(2, u, &at, &rot);
    const SvVector other = {1.0f, 1.0f, 1.0f, 1.0f};
    task->Start(0, u, &other, nullptr);  // ignored while running
    for (int i = 0; i < 6 && !task->IsDone(); ++i)
        frame();
    ASSERT_TRUE(task->IsDone());
    EXPECT_FLOAT_EQ(u->GetPositionRef()->x, 42.0f);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->z, 33.0f);
    EXPECT_EQ(u->GetRotationRef()->y, 0x2000);
    EXPECT_NE(cell(7, 7)->flags & kAICellMarkPerson, 0u);
    task->Kill();
    frame();
}

TEST_F(SlgUnitGridTest, PushPlacementMovesEachOverlappingUnitToItsOwnSpot) {
    const SvVector wanted = cellCentre(5, 5);
    SlgUnit* a = unit();
    SlgUnit* b = unit();
    SlgUnit* far = unit();
    *a->GetPositionRef() = wanted;
    *b->GetPositionRef() = wanted;
    *far->GetPositionRef() = cellCentre(0, 0);
    a->GetRotationRef()->y = 0x1000;
    b->GetRotationRef()->y = 0x3000;
    // The placed unit is in the unit table too (the push skips it).
    BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    m->SetBattleAreaIndex(0);
    auto* placed = new Soldier(root_, m);
    placed->unitId = 0x7777;
    SlgUnitSystem::GetInstance()->AttachUnit(placed);
    auto* task = new SlgUnitPlaceTask(root_);
    const SvRot rot = {0, 0x4000, 0, 0};
    task->Start(1, placed, &wanted, &rot);
    for (int i = 0; i < 20 && !task->IsDone(); ++i)
        frame();
    ASSERT_TRUE(task->IsDone());
    EXPECT_FLOAT_EQ(placed->GetPositionRef()->x, wanted.x);
    EXPECT_FLOAT_EQ(placed->GetPositionRef()->z, wanted.z);
    EXPECT_EQ(placed->GetRotationRef()->y, 0x4000);
    const AIGridCell* ca = SlgAiGridCellAt(a->GetPositionRef());
    const AIGridCell* cb = SlgAiGridCellAt(b->GetPositionRef());
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, cell(5, 5));
    EXPECT_NE(cb, cell(5, 5));
    EXPECT_NE(ca, cb);
    EXPECT_EQ(a->GetRotationRef()->y, 0x1000);
    EXPECT_EQ(b->GetRotationRef()->y, 0x3000);
    EXPECT_EQ(SlgAiGridCellAt(far->GetPositionRef()), cell(0, 0));
    task->Kill();
    placed->Kill();
    frame();
}

}  // namespace

namespace {

TEST(SlgUnitGroupTest, AGroupWithoutABlockedEntry) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> entries;  // key, blocked
        int answer;
    };
    const Case cases[] = {
        {{}, 0},
        {{{1, 0}}, 1},
        {{{1, 1}}, 0},
        {{{1, 0}, {1, 1}, {2, 1}}, 0},
        {{{1, 1}, {2, 0}, {2, 0}}, 1},
        {{{1, 0}, {1, 0}, {2, 1}}, 1},
        {{{1, 1}, {2, 1}, {2, 0}}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<SlgScoutGroupEntry> list(cases[i].entries.size());
        for (size_t k = 0; k < list.size(); ++k)
            list[k] = {cases[i].entries[k].first, cases[i].entries[k].second,
                       k + 1 < list.size() ? &list[k + 1] : nullptr};
        EXPECT_EQ(SlgHasUnblockedGroup(list.empty() ? nullptr : list.data()), cases[i].answer);
    }
}

TEST_F(SlgUnitGridTest, AUnitThatCannotStandMovesToTheNearestFreeSpotOnTheGround) {
    const SvVector spot = cellCentre(5, 5);
    SlgUnit* a = unit();
    SlgUnit* b = unit();
    SlgUnit* alone = unit();
    *a->GetPositionRef() = spot;
    *b->GetPositionRef() = spot;
    *alone->GetPositionRef() = cellCentre(1, 1);
    SlgRefreshAllUnitMarks();
    // A unit with room in its own cell stays.
    SvVector out = {-1.0f, -1.0f, -1.0f, 1.0f};
    EXPECT_EQ(SlgFindFreeStandPosition(alone, nullptr, &out), 0);
    EXPECT_EQ(out.x, -1.0f);
    // A given point in the cell but higher than the radius: it moves there.
    SvVector high = cellCentre(1, 1);
    high.y += alone->radius + 1.0f;
    ASSERT_EQ(SlgFindFreeStandPosition(alone, &high, &out), 1);
    EXPECT_FLOAT_EQ(out.y, high.y);  // no collision ground: the point's own height
    // Two units on one spot: the search takes a's to another cell.
    ASSERT_EQ(SlgFindFreeStandPosition(a, nullptr, &out), 1);
    EXPECT_NE(SlgAiGridCellAt(&out), cell(5, 5));
    EXPECT_NE(SlgAiGridCellAt(&out), nullptr);
    // Without hit points a unit stays where it stands, room or not.
    BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    m->SetBattleAreaIndex(0);
    m->SetHp(0);
    auto* fallen = new Soldier(root_, m);
    fallen->unitId = 0x7778;
    SlgUnitSystem::GetInstance()->AttachUnit(fallen);
    *fallen->GetPositionRef() = spot;
    EXPECT_EQ(SlgFindFreeStandPosition(fallen, &spot, &out), 0);
    fallen->Kill();
    frame();
    // Placing: the flag is set until the end; the unit and its grid mark move.
    EXPECT_EQ(SlgPlaceUnitOnFreeGround(a, nullptr, 0), 1);
    EXPECT_NE(a->unitFlags & SlgUnit::kPlacing, 0u);
    const AIGridCell* now = SlgAiGridCellAt(a->GetPositionRef());
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, cell(5, 5));
    EXPECT_NE(now->flags & kAICellMarkPerson, 0u);
    SlgEndPlacing(a);
    EXPECT_EQ(a->unitFlags & SlgUnit::kPlacing, 0u);
    // Now b has its spot to itself.
    EXPECT_EQ(SlgFindFreeStandPosition(b, nullptr, &out), 0);
    float ground = 0.0f;
    SlgGetGroundHeight(b, nullptr, &ground, 1);
    EXPECT_FLOAT_EQ(ground, spot.y);
}

}  // namespace
