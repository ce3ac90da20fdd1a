#include <gtest/gtest.h>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/slg/SlgIfRadar.h"
#include "tarn/if/slg/SlgIfRadarChip.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/core/SlgStrikeManager.h"

using namespace slgiftest;

namespace {

class SlgIfRadarTest : public ScreenTest {
  protected:
    SlgIfRadar* open() { return ScreenTest::open<SlgIfRadar>(38); }
    static SlgIfRadarChip* chipOf(SlgIfRadar* r, int32_t unitId) {
        const IfNodeList& children = r->GetChipList()->GetChildren();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (auto* c = dynamic_cast<SlgIfRadarChip*>(children.GetAt(i)))
                if (c->GetObjectId() == 0 && c->GetUnitId() == unitId)
                    return c;
        return nullptr;
    }
};

TEST_F(SlgIfRadarTest, ItListsTheAreasUnitsAndThreeSparesAndIdlesWithoutAnActingUnit) {
    slg_->currentBattleArea = 0;
    SlgUnit* a = unitAt(0, 0);
    SlgUnit* b = unitAt(1, 0);
    unitAt(0, 1);
    SlgIfRadar* r = open();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(manager_->FindChildById(38)->GetName(), "rader");
    ASSERT_NE(r->GetChipList(), nullptr);
    // Two units of area 0, then three spares bound to no unit; all wait undrawn.
    EXPECT_EQ(r->GetChipList()->GetChildren().GetCount(), 5);
    ASSERT_NE(chipOf(r, a->GetUnitId()), nullptr);
    ASSERT_NE(chipOf(r, b->GetUnitId()), nullptr);
    EXPECT_EQ(r->GetChipList()->GetChildren().GetAt(0)->AsParts()->GetId(), 20);
    EXPECT_EQ(r->GetChipList()->GetChildren().GetAt(4)->AsParts()->GetId(), 24);
    EXPECT_TRUE(chipOf(r, a->GetUnitId())->HasFlag(kIfNoDraw));
    // No acting unit: only the root timer runs again, every 5 ticks.
    IfParts* root = manager_->FindChildById(38);
    for (int i = 0; i < 12; ++i) {
        frame();
        EXPECT_TRUE(root->HasFlag(kIfTimer));
        EXPECT_GT(root->GetTimer(), 0.0f);
        EXPECT_LE(root->GetTimer(), 5.0f);
    }
    EXPECT_TRUE(chipOf(r, a->GetUnitId())->HasFlag(kIfNoDraw));
    EXPECT_TRUE(r->GetPart(SlgIfRadar::kMarker)->HasFlag(kIfNoDraw));
}

TEST_F(SlgIfRadarTest, TheActingUnitsChipPlacesUnitsAndTheMarkerFollowsThePhase) {
    slg_->currentBattleArea = 0;
    SlgUnit* acting = unitAt(0, 0, 100, -320.0f, 320.0f);
    SlgUnit* far = unitAt(1, 0, 100, 500.0f, -900.0f);
    SlgUnit* gone = unitAt(1, 0, 0, 0.0f, 0.0f);
    slg_->GetSlice()->actingUnitId = acting->GetUnitId();
    slg_->GetSlice()->activePhase = 0;
    SlgIfRadar* r = open();
    ASSERT_NE(r, nullptr);
    frames(8);
    SlgIfRadarChip* mine = chipOf(r, acting->GetUnitId());
    SlgIfRadarChip* other = chipOf(r, far->GetUnitId());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(mine->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(mine->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(mine->GetPosition().y, 96.0f);
    // Beyond the area frame the chip sits on the edge.
    EXPECT_FLOAT_EQ(other->GetPosition().x, 96.0f);
    EXPECT_FLOAT_EQ(other->GetPosition().y, 0.0f);
    // A unit without body is not drawn.
    EXPECT_TRUE(chipOf(r, gone->GetUnitId())->HasFlag(kIfNoDraw));
    // Without the battle camera the marker is not shown.
    IfParts* marker = r->GetPart(SlgIfRadar::kMarker);
    EXPECT_TRUE(marker->HasFlag(kIfNoDraw));
    // With it, the marker sits on the acting unit's chip, turned against the camera's heading.
    auto* camera = new CamSys(root_, nullptr, nullptr);
    camera->yaw = 0x1000;
    frames(3);
    EXPECT_FALSE(marker->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(marker->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(marker->GetPosition().y, 96.0f);
    EXPECT_EQ(marker->GetAngle(), -camera->yaw);
    // The opponent's phase: the marker hides while the chips still follow their units.
    slg_->GetSlice()->activePhase = 1;
    *far->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    frames(6);
    EXPECT_TRUE(marker->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(other->GetPosition().x, 48.0f);
    EXPECT_FLOAT_EQ(other->GetPosition().y, 48.0f);
}

TEST_F(SlgIfRadarTest, TheRootTimerArmsTheActingChipAndGatesTheOtherUnitChips) {
    slg_->currentBattleArea = 0;
    SlgUnit* acting = unitAt(0, 0);
    SlgUnit* other = unitAt(1, 0);
    slg_->GetSlice()->actingUnitId = acting->GetUnitId();
    SlgIfRadar* r = open();
    ASSERT_NE(r, nullptr);
    frames(6);
    EXPECT_EQ(chipOf(r, other->GetUnitId())->GetFrameGate(), 1);
    EXPECT_EQ(chipOf(r, acting->GetUnitId())->GetFrameGate(), 0);
    EXPECT_TRUE(chipOf(r, acting->GetUnitId())->HasFlag(kIfTimer));
    // The spare chips stand for no unit: no gate.
    const IfNodeList& children = r->GetChipList()->GetChildren();
    auto* spare = static_cast<SlgIfRadarChip*>(children.GetAt(children.GetCount() - 1));
    EXPECT_EQ(spare->GetUnitId(), -1);
    EXPECT_EQ(spare->GetFrameGate(), 0);
}

TEST_F(SlgIfRadarTest, UnitsOfAlliedNetworkPlayersTakeTheThreeSpareChipsInTableOrder) {
    slg_->currentBattleArea = 0;
    SlgUnit* acting = unitAt(0, 0);
    acting->operatorPlayer = &slg_->players[0];
    slg_->GetSlice()->actingUnitId = acting->GetUnitId();
    SlgIfRadar* r = open();
    ASSERT_NE(r, nullptr);
    // Four units joining later, operated by network member 1 (the own member is 0), and one in
    // another area.
    std::vector<SlgUnit*> allied;
    for (int i = 0; i < 4; ++i) {
        SlgUnit* u = unitAt(0, 0, 100, float(10 * i), 0.0f);
        u->operatorPlayer = &slg_->players[1];
        allied.push_back(u);
    }
    SlgUnit* away = unitAt(0, 1);
    away->operatorPlayer = &slg_->players[1];
    frames(8);
    // The allied units of area 0 as the unit table lists them.
    std::vector<int32_t> order;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    for (int32_t i = 0; i < units->GetCount(); ++i)
        for (SlgUnit* u : allied)
            if (units->GetUnit(i) == u)
                order.push_back(u->GetUnitId());
    ASSERT_EQ(order.size(), 4u);
    const IfNodeList& children = r->GetChipList()->GetChildren();
    const int32_t n = children.GetCount();
    ASSERT_EQ(n, 1 + 3);
    for (int i = 0; i < 3; ++i) {
        auto* spare = static_cast<SlgIfRadarChip*>(children.GetAt(n - 3 + i));
        EXPECT_EQ(spare->GetUnitId(), order[size_t(i)]) << i;
        EXPECT_FALSE(spare->HasFlag(kIfNoDraw)) << i;
    }
    // The last allied unit in table order and the one elsewhere have no chip.
    EXPECT_EQ(chipOf(r, order[3]), nullptr);
    EXPECT_EQ(chipOf(r, away->GetUnitId()), nullptr);
}

// The radar's pictures with the scenes of its marks (5 and 6 the area-change points).
class SlgIfRadarPointsTest : public SlgIfRadarTest {
  protected:
    tarnfix::Bytes battleModel() override {
        return tarnfix::spritesMlx(std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(8, 4)),
                                   "if_mlx_slg");
    }
};

TEST_F(SlgIfRadarPointsTest, FiveAreaChangePointsShowByTheirLookAndASixthIsNotShown) {
    slg_->currentBattleArea = 0;
    SlgUnit* acting = unitAt(0, 0);
    slg_->GetSlice()->actingUnitId = acting->GetUnitId();
    auto* points = new SlgStrikeManager(root_);
    struct Point {
        float x, z;
        int32_t type;
        int32_t scene;
        float rx, ry;
    } const table[] = {
        {-320.0f, -320.0f, 4, 6, 0.0f, 0.0f}, {320.0f, 320.0f, 5, 6, 96.0f, 96.0f},
        {0.0f, 0.0f, 0, 5, 48.0f, 48.0f},     {-640.0f, 0.0f, 1, 5, 0.0f, 48.0f},
        {0.0f, 900.0f, 3, 5, 48.0f, 96.0f},
    };
    // The points are the support strike requests of the area, the kind standing for the type.
    int32_t id = 1;
    const auto add = [&](int32_t area, float x, float z, int32_t kind) {
        const float at[4] = {x, 0.0f, z, 1.0f};
        points->Receive(id++, kind, 0, area, 0, at, 0);
    };
    for (const Point& p : table)
        add(0, p.x, p.z, p.type);
    // A sixth point, and one of another area.
    add(0, 100.0f, 100.0f, 2);
    add(1, 100.0f, 100.0f, 4);
    ASSERT_EQ(points->GetRequestCount(0), 6);
    SlgIfRadar* r = open();
    ASSERT_NE(r, nullptr);
    frames(8);
    for (int32_t i = 0; i < 5; ++i) {
        IfParts* mark = r->GetPart(5 + i);
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->HasFlag(kIfNoDraw)) << i;
        EXPECT_EQ(mark->GetAnimation(), table[i].scene) << i;
        EXPECT_FLOAT_EQ(mark->GetPosition().x, table[i].rx) << i;
        EXPECT_FLOAT_EQ(mark->GetPosition().y, table[i].ry) << i;
    }
    // The sixth has no mark: no mark stands at its place.
    const float sixth = (100.0f + 320.0f) / 640.0f * 96.0f;
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NE(r->GetPart(5 + i)->GetPosition().x, sixth) << i;
}

}  // namespace
