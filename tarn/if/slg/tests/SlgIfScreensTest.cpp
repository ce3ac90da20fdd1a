#include <gtest/gtest.h>

#include "tarn/if/slg/tests/SlgIfTestSupport.h"

using namespace slgiftest;

namespace {

class SlgIfScreensTest : public SlgIfTest {
  protected:
    int send(int32_t id, int32_t unitId) {
        IfMessage m(id);
        m.words[0].i = unitId;
        return manager_->OnMessage(nullptr, &m);
    }
    SlgIfUnitGauges* gauges() {
        IfParts* root = manager_->FindChildById(20);
        return root ? static_cast<SlgIfUnitGauges*>(root->GetOwner()->GetController()) : nullptr;
    }
    std::vector<int32_t> slots(SlgIfUnitGauges* g) {
        std::vector<int32_t> out;
        for (int32_t s = 0; s < SlgIfUnitGauges::kSlots; ++s)
            out.push_back(g->GetGauge(s) ? g->GetGauge(s)->GetUserValue() : -1);
        return out;
    }
    TestManager* manager_ = nullptr;
};

TEST_F(SlgIfScreensTest, GaugesTakeTheHighestFreeSlotOncePerUnit) {
    manager_ = makeManager();
    SlgInterfaceManager::SetDisplayFlag(0x80, 1);
    frame();
    SlgIfUnitGauges* g = gauges();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(send(92, 100), 1);
    EXPECT_EQ(send(92, 101), 1);
    EXPECT_EQ(send(92, 100), 0);  // the same unit keeps its one gauge
    EXPECT_EQ(g->GetGauge(15)->GetUserValue(), 100);
    EXPECT_EQ(g->GetGauge(14)->GetUserValue(), 101);
    EXPECT_EQ(g->GetGauge(15)->GetId(), 15);
    EXPECT_EQ(g->GetGauge(13), nullptr);
    for (int32_t u = 102; u < 116; ++u)
        EXPECT_EQ(send(92, u), 1);
    EXPECT_EQ(send(92, 116), 0);  // the 17th unit gets none
    EXPECT_EQ(g->GetGauge(0)->GetUserValue(), 115);
    // One gauge by its unit, then all of them.
    EXPECT_EQ(send(93, 101), 1);
    EXPECT_EQ(g->GetGauge(14), nullptr);
    EXPECT_EQ(send(93, 101), 0);
    EXPECT_EQ(send(93, -1), 1);
    EXPECT_EQ(slots(g), std::vector<int32_t>(16, -1));
    EXPECT_EQ(send(93, -1), 0);
    frame();  // the released gauges are reaped
    EXPECT_EQ(send(92, 200), 1);
    EXPECT_EQ(send(92, 201), 1);
    EXPECT_EQ(g->GetGauge(15)->GetUserValue(), 200);
    EXPECT_EQ(g->GetGauge(14)->GetUserValue(), 201);
    // A unit's death (its interface event 29) removes its gauge.
    IfMessage dead(29);
    dead.words[0].i = 200;
    manager_->OnMessage(nullptr, &dead);
    EXPECT_EQ(g->GetGauge(15), nullptr);
}

TEST_F(SlgIfScreensTest, AGaugeFollowsItsUnitsBodyValueOverTime) {
    manager_ = makeManager();
    manager_->OpenScreen(20);
    frame();
    SlgUnit* u = unit(0, 100);
    ASSERT_EQ(send(92, u->GetUnitId()), 1);
    SlgIfUnitGauge* gauge = gauges()->GetGauge(15);
    frame();
    EXPECT_FLOAT_EQ(gauge->GetShown(), 100.0f);
    u->SetHp(u->GetMaxHp() / 2);
    const float half = float(u->GetMaxHp() / 2) * 100.0f / float(u->GetMaxHp());
    frame();
    EXPECT_GT(gauge->GetShown(), half);
    EXPECT_LT(gauge->GetShown(), 100.0f);
    for (int i = 0; i < 130; ++i)
        frame();
    EXPECT_FLOAT_EQ(gauge->GetShown(), half);
}

}  // namespace
