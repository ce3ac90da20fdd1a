#include <gtest/gtest.h>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/slg/SlgIfRadar.h"
#include "tarn/if/slg/SlgIfRadarChip.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"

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
    IfParts* marker = r->GetPart(SlgIfRadar::kMarker);
    EXPECT_FALSE(marker->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(marker->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(marker->GetPosition().y, 96.0f);
    // The opponent's phase: the marker hides while the chips still follow their units.
    slg_->GetSlice()->activePhase = 1;
    *far->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    frames(6);
    EXPECT_TRUE(marker->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(other->GetPosition().x, 48.0f);
    EXPECT_FLOAT_EQ(other->GetPosition().y, 48.0f);
}

}  // namespace
