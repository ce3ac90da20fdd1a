/*
 * Checks the gauges at two levels. The cell tests build a bare gauge of 20 cells and advance the
 * animations by hand, which shows which cells a change of fill touches and in what state they end.
 * The screen tests open the command point screen, and once the influence gauge, over a full
 * manager, change the battle's values and then send the message or event that makes the screen
 * read them. Most of them let the gauge settle for some frames first, since a change is counted
 * out over several frames.
 */
#include <gtest/gtest.h>

#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfCommandPoints.h"
#include "tarn/if/slg/SlgIfGauge.h"
#include "tarn/if/slg/SlgIfGaugeCell.h"
#include "tarn/if/slg/SlgIfInfluenceGauge.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace slgiftest;

namespace {

class SlgIfGaugeCellTest : public ChipTest {
  protected:
    void TearDown() override {
        // The gauge and its cells were built on the sprite that the base TearDown releases, so
        // they have to go first. Left to the fixture's destructor, the gauge would outlive the
        // sprite reference.
        gauge_.reset();
        ChipTest::TearDown();
    }
    // A gauge of 20 cells filled to `fill` at rest.
    void make(int32_t fill) {
        gauge_ = std::make_unique<SlgIfGauge>(4, nullptr, sprite_, texture_.get());
        for (int32_t i = 0; i < 20; ++i) {
            // The keys match the area locators of the chip sprite, whose scene s has a node with
            // the id 0x41414141 + s.
            gauge_->SetAnchorKey(i, 0x41414141 + i);
            gauge_->AttachCell(
                new SlgIfGaugeCell(int16_t(5 + i), nullptr, sprite_, texture_.get()));
        }
        gauge_->SetFill(fill);
        gauge_->SetFilledCellsState(0);
        // Setting the states may leave cells playing; with the flag cleared, a test sees just the
        // cells that its own change starts.
        for (int32_t i = 0; i < 20; ++i)
            gauge_->GetCell(i)->ClearFlag(kIfPlaying);
    }
    // One frame of every animating cell.
    void step() {
        for (int32_t i = 0; i < 20; ++i)
            if (SlgIfGaugeCell* c = gauge_->GetCell(i); c->HasFlag(kIfPlaying))
                c->AdvanceAnimation();
    }
    // Indices, in rising order, of the cells that are animating in the given state. A cell that
    // has the state but has come to rest is left out.
    std::vector<int32_t> playing(int32_t state) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 20; ++i)
            if (SlgIfGaugeCell* c = gauge_->GetCell(i);
                c->HasFlag(kIfPlaying) && c->GetCellState() == state)
                out.push_back(i);
        return out;
    }
    std::unique_ptr<SlgIfGauge> gauge_;
};

TEST_F(SlgIfGaugeCellTest, LoweringTheFillConsumesTheHighestCells) {
    make(8);
    // Asking for the fill that is already there must not start the consuming state, 5.
    gauge_->SetFillAnimated(8);
    EXPECT_TRUE(playing(5).empty());
    gauge_->SetFillAnimated(5);
    EXPECT_EQ(gauge_->GetFill(), 5);
    // Going from 8 to 5 consumes the cells from the new fill up to the old fill less one: 5, 6 and
    // 7. The fill itself changes at once, before the animation has run.
    EXPECT_EQ(playing(5), (std::vector<int32_t>{5, 6, 7}));
    SlgIfGaugeCell* c = gauge_->GetCell(7);
    EXPECT_EQ(c->GetStoppedLayers(), 0u);
    ASSERT_NE(c->GetLayer(2), nullptr);
    // Playing until the last layer 2 has run: then hidden, layer 2 gone.
    int frames = 0;
    while (gauge_->IsCellPlaying(5) && frames < 100) {
        step();
        ++frames;
    }
    // The consuming motion ends at 20, so it takes 20 divided by the frame time in steps. A result
    // of 100 would mean that the loop ran into its limit.
    EXPECT_EQ(frames, int(kMotionEnd / IfFrameTime()));
    for (int32_t i : {5, 6, 7}) {
        EXPECT_TRUE(gauge_->GetCell(i)->HasFlag(kIfNoDraw)) << i;
        EXPECT_EQ(gauge_->GetCell(i)->GetLayer(2), nullptr) << i;
    }
    // Cell 4 is the highest one still filled and must stay visible.
    EXPECT_FALSE(gauge_->GetCell(4)->HasFlag(kIfNoDraw));
}

TEST_F(SlgIfGaugeCellTest, FillingEndsAtRestAndShown) {
    make(2);
    gauge_->SetFillAnimated(4);
    // Going from 2 to 4 fills cells 2 and 3, in state 3. When the motion is over they fall back to
    // state 0 without further calls on the gauge.
    EXPECT_EQ(playing(3), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(gauge_->GetCell(2)->GetStoppedLayers(), 0x4u);
    for (int i = 0; i < 40; ++i)
        step();
    for (int32_t i : {2, 3}) {
        EXPECT_EQ(gauge_->GetCell(i)->GetCellState(), 0);
        EXPECT_FALSE(gauge_->GetCell(i)->HasFlag(kIfPlaying | kIfNoDraw));
    }
    // The cells take the states' layer motions.
    struct Case {
        int32_t state, motion0;
        uint32_t stopped;
    };
    // The stopped layers are a bit mask: 6 stops layers 1 and 2, 4 stops layer 2 alone and 7 stops
    // all three.
    for (const Case& s :
         {Case{0, 1, 6}, Case{1, 4, 6}, Case{2, 3, 6}, Case{6, 1, 4}, Case{4, 1, 7}}) {
        SlgIfGaugeCell* c = gauge_->GetCell(0);
        c->SetState(s.state);
        EXPECT_EQ(c->GetLayer(0)->motion, s.motion0) << s.state;
        EXPECT_EQ(c->GetStoppedLayers(), s.stopped) << s.state;
    }
}

// ---- The command point screen ----

class SlgIfCommandPointsTest : public ScreenTest {
  protected:
    // This name hides the base's template, so a test that opens another screen has to write
    // ScreenTest::open with the type and number.
    SlgIfCommandPoints* open() { return ScreenTest::open<SlgIfCommandPoints>(25); }
};

TEST_F(SlgIfCommandPointsTest, ARiseOfThreePointsCountsThreeStepsWithOneSound) {
    SlgIfCommandPoints* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetGauge(), nullptr);
    EXPECT_EQ(s->GetGauge()->GetChildren().GetCount(), 20);
    frames(30);
    EXPECT_EQ(SlgInterfaceManager::IsCommandGaugeBusy(), 0);
    slg_->players[0].commandPoints = 3;
    IfResetSeCount();
    IfMessage refresh(31);
    manager_->OnMessage(nullptr, &refresh);
    // The gauge is busy as soon as the message is handled, before a frame has run.
    EXPECT_EQ(SlgInterfaceManager::IsCommandGaugeBusy(), 1);
    std::vector<int32_t> fills;
    for (int i = 0; i < 60; ++i) {
        frame();
        // A fill is noted only when it differs from the last one noted. The list {1, 2, 3}
        // therefore shows that no step is skipped and that the first one is already there after
        // the first frame.
        if (fills.empty() || fills.back() != s->GetGauge()->GetFill())
            fills.push_back(s->GetGauge()->GetFill());
    }
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3}));
    // The count was reset just before the refresh, so one sound covers all three steps.
    EXPECT_EQ(IfSePlayCount(), 1);
    EXPECT_EQ(IfLastSe(), 301052);
    EXPECT_EQ(s->GetSidePoints(0), 3);
    EXPECT_EQ(SlgInterfaceManager::IsCommandGaugeBusy(), 0);
    // A fall plays the falling sound.
    slg_->players[0].commandPoints = 1;
    manager_->OnMessage(nullptr, &refresh);
    frames(60);
    EXPECT_EQ(s->GetGauge()->GetFill(), 1);
    EXPECT_EQ(IfLastSe(), 301053);
    EXPECT_EQ(s->GetSidePoints(0), 1);
}

// The battle's events reach the gauges: a unit's action start (31), after its cost is paid,
// counts the command point gauge down to the points; a changed gauge word (33) runs the
// influence gauge to it; the phase's points (39) are served too.
TEST_F(SlgIfCommandPointsTest, TheBattlesEventsMakeTheGaugesFollowTheirValues) {
    const ScopedSlgIfLink link;
    slg_->players[0].commandPoints = 3;
    SlgIfCommandPoints* s = open();
    auto* influence = ScreenTest::open<SlgIfInfluenceGauge>(15);
    ASSERT_TRUE(s && influence);
    frames(60);
    ASSERT_EQ(s->GetGauge()->GetFill(), 3);
    slg_->players[0].commandPoints = 1;
    IfResetSeCount();
    // The event carries no value, so the points must be stored before it is raised for the screen
    // to find them.
    std::string log = capture([] { SlgRaiseBattleEvent(31); });
    frames(60);
    EXPECT_EQ(s->GetGauge()->GetFill(), 1);
    EXPECT_EQ(s->GetSidePoints(0), 1);
    EXPECT_EQ(IfLastSe(), 301053);
    slg_->influenceGauges[0] = 30;
    log += capture([] {
        // The event's words are the influence, 0, and its new gauge word, 30, which the screen
        // shows as level 1 with the bar at 50.
        const int32_t gauge[2] = {0, 30};
        SlgRaiseBattleEvent(33, gauge, 2);
        SlgRaiseBattleEvent(39);
    });
    frames(120);
    EXPECT_EQ(influence->GetLevel(), 1);
    EXPECT_EQ(influence->GetBar(), 50);
    // The log joins the output of both captures, so an unserved event among the three would be
    // found here.
    EXPECT_EQ(log.find("is not served"), std::string::npos) << log;
}

TEST_F(SlgIfCommandPointsTest, ACostPreviewMarksTheLastCellsOnlyWhenTheyAreFilled) {
    slg_->players[0].commandPoints = 3;
    SlgIfCommandPoints* s = open();
    ASSERT_NE(s, nullptr);
    frames(60);
    ASSERT_EQ(s->GetGauge()->GetFill(), 3);
    ASSERT_EQ(SlgInterfaceManager::IsCommandGaugeBusy(), 0);
    auto marked = [&] {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 20; ++i)
            if (s->GetGauge()->GetCell(i)->GetCellState() == 6)
                out.push_back(i);
        return out;
    };
    IfMessage cost(62);
    // The cost travels in word 4. With 3 cells filled, a cost of 5 cannot be covered and marks
    // nothing, while a cost of 2 marks cells 1 and 2, the last two filled ones, with state 6.
    cost.words[4].i = 5;
    manager_->OnMessage(nullptr, &cost);
    EXPECT_TRUE(marked().empty());
    cost.words[4].i = 2;
    manager_->OnMessage(nullptr, &cost);
    EXPECT_EQ(marked(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(s->GetCostPreview(), 2);
}

TEST_F(SlgIfCommandPointsTest, TheMementoKeepsThePointsAndTheTurnAsSignedBytes) {
    slg_->players[0].commandPoints = 4;
    SlgIfCommandPoints* s = open();
    ASSERT_NE(s, nullptr);
    frames(60);
    // The caller owns the memento it takes. The pointer from the cast below only looks into it,
    // and the memento stays owned here after it is handed back to the screen.
    std::unique_ptr<IfProductMemo> memo(s->TakeMemo());
    auto* m = dynamic_cast<SlgIfCommandPointsMemento*>(memo.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetKind(), 5);
    EXPECT_EQ(m->sidePoints[0], 4);
    // A negative turn shows that the byte keeps its sign on the way back; read as unsigned it
    // would come out as 253.
    m->turn = int8_t(-3);
    m->sidePoints[1] = 7;
    s->SetMemo(m);
    EXPECT_EQ(s->GetTurnShown(), -3);
    EXPECT_EQ(s->GetSidePoints(1), 7);
}

}  // namespace
