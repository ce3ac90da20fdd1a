/*
 * Checks the geometry, timing and colours of the lines drawn from an owner unit to the targets it
 * is linked with. SlgScoutDirection keeps one slot per target: SetOwner and SetStart prepare it,
 * SetLineInfo fills a slot with a curve, Update runs the swing and width timers, and Draw builds
 * the ribbon vertices. The last test also covers SlgScoutLineSet, which draws flat quads for the
 * map view. Both take display flags, target states and the map origin from the hooks set in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/SlgScoutDirection.h"

namespace {

class ScoutDirectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kdtest::startHost(3);
        SlgScoutDisplayHooks h;
        // Two flag bits read as set and the others as clear; target 9 is the one unit whose state
        // is 1, and the map origin is (100, 0, 50).
        h.testDisplayFlag = [](uint32_t bit) { return bit == 0x200000 || bit == 0x40 ? 1 : 0; };
        h.unitState = [](int32_t target, int32_t) { return target == 9 ? 1 : 0; };
        h.mapOrigin = [](SvVector* out) {
            *out = {100.0f, 0.0f, 50.0f, 1.0f};
            return 1;
        };
        SlgScoutSetDisplayHooks(&h);
        // The owner has to be set before the start, because changing the owner drops the start and
        // lines are refused without one.
        d_.SetOwner(1);
        d_.SetStart(&start_, 0);
    }
    void TearDown() override { SlgScoutSetDisplayHooks(nullptr); }
    // Gives a pointer into the object, so comparing two results shows whether a target kept its
    // slot; null means that the target has none.
    const SlgScoutDirection::Slot* slotOf(int32_t target) const {
        for (int32_t i = 0; i < SlgScoutDirection::kSlots; ++i)
            if (d_.GetSlot(i).target == target)
                return &d_.GetSlot(i);
        return nullptr;
    }
    SvVector start_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SlgScoutDirection d_;
};

TEST_F(ScoutDirectionTest, TheCurveLeadsOffAndLiftsByTheDistanceBeyondTheLead) {
    struct Case {
        float x;     // the target on the x axis, at the start's height
        float lead;  // P1's distance from the start
        float lift;  // the control point's height (key 7)
    };
    // The middle rows show a slope of 0.02 per unit beyond P1: 200 gives 8.0 and 197 gives 7.94.
    // On that slope the first row would fall below 6 and the last, at 497, would reach 13.94, so
    // they show the limits of 6 and 10.
    const Case cases[] = {
        {10.0f, 10.0f / 13.0f * 3.0f, 6.0f},  // near: the lead shrinks, the lift is 6
        {203.0f, 3.0f, 8.0f},                 // 200 beyond P1
        {200.0f, 3.0f, 7.94f},                // 200 from the start: 197 beyond P1
        {500.0f, 3.0f, 10.0f},
    };
    // A new target id for each case takes a new slot, which is why four are in use at the end.
    int32_t target = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const SvVector end = {c.x, 0.0f, 0.0f, 1.0f};
        d_.SetLineInfo(0, target, &end);
        const SlgScoutDirection::Slot* s = slotOf(target);
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->points[0].x, c.lead, 1e-4f);
        EXPECT_NEAR(s->points[0].z, 0.0f, 1e-4f);
        EXPECT_NEAR(s->points[7].y, c.lift, 1e-3f);
        EXPECT_LE(SvVec3Length(&s->points[1]) - SvVec3Length(&s->points[0]), 5.0f + 1e-4f);
        ++target;
    }
    EXPECT_EQ(d_.GetUsed(), 4);
}

TEST_F(ScoutDirectionTest, TheSameTargetWithinAFifthKeepsItsSlotAndTimers) {
    const SvVector a = {50.0f, 0.0f, 0.0f, 1.0f};
    const SvVector b = {0.0f, 0.0f, 40.0f, 1.0f};
    d_.SetLineInfo(0, 7, &a);
    d_.SetLineInfo(1, 8, &b);
    const SlgScoutDirection::Slot* s7 = slotOf(7);
    const SlgScoutDirection::Slot* s8 = slotOf(8);
    ASSERT_NE(s7, nullptr);
    ASSERT_NE(s8, nullptr);
    // Staggered: swing timers 1 and 2, width timers 2 and 4.
    EXPECT_EQ(s7->swingTimer, 1);
    EXPECT_EQ(s8->swingTimer, 2);
    EXPECT_EQ(s7->widthTimer, 2);
    EXPECT_EQ(s8->widthTimer, 4);
    d_.Update();
    // The end moves by 0.15, under the 0.2 that counts as a change, so the stored end stays at 50
    // and the width timer goes on from 1 instead of starting again at 2.
    const SvVector nudged = {50.15f, 0.0f, 0.0f, 1.0f};
    d_.SetLineInfo(0, 7, &nudged);
    EXPECT_EQ(slotOf(7), s7);
    EXPECT_EQ(s7->swingTimer, 0) << "its swing ran out and was not restarted";
    EXPECT_EQ(s7->widthTimer, 1);
    EXPECT_FLOAT_EQ(s7->end.x, 50.0f);
    EXPECT_EQ(d_.GetUsed(), 2);
    // Swing: the half-width turned towards the target; widths: at most 0.35 once both ran out.
    for (int i = 0; i < 4; ++i)
        d_.Update();
    EXPECT_NEAR(SvVec3Length(&s7->half), 0.35f, 1e-4f);
    EXPECT_NEAR(s7->half.x, 0.0f, 1e-3f) << "across the line along x";
    EXPECT_EQ(s7->widthReady, 1);
    EXPECT_LE(s7->width, 0.35f);
}

TEST_F(ScoutDirectionTest, AnotherOwnerOrTheOwnersRemovalClearsEverySlot) {
    const SvVector a = {50.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t t : {7, 8, 9})
        d_.SetLineInfo(0, t, &a);
    ASSERT_EQ(d_.GetUsed(), 3);
    // The same call takes a target or the owner: a target's id frees one slot, while the owner's
    // id, as with 2 further down, frees them all and resets the owner to -1.
    d_.RemoveLine(8);
    EXPECT_EQ(d_.GetUsed(), 2);
    EXPECT_EQ(slotOf(8), nullptr);
    d_.SetOwner(2);
    EXPECT_EQ(d_.GetUsed(), 0);
    EXPECT_EQ(slotOf(7), nullptr);
    EXPECT_EQ(d_.GetFlags() & SlgScoutDirection::kStartSet, 0u);
    d_.SetLineInfo(0, 7, &a);
    EXPECT_EQ(d_.GetUsed(), 0) << "no start yet: refused";
    d_.SetStart(&start_, 0);
    d_.SetLineInfo(0, 7, &a);
    d_.RemoveLine(2);
    EXPECT_EQ(d_.GetUsed(), 0);
    EXPECT_EQ(d_.GetOwner(), -1);
    // Seven targets at most.
    d_.SetOwner(3);
    d_.SetStart(&start_, 0);
    // Ten targets are offered; 20 to 26 fill the seven slots and 27 is the first to be refused.
    for (int32_t t = 20; t < 30; ++t)
        d_.SetLineInfo(0, t, &a);
    EXPECT_EQ(d_.GetUsed(), 7);
    EXPECT_EQ(slotOf(27), nullptr);
}

TEST_F(ScoutDirectionTest, TheRibbonsTakeTheRelationColourAndThePointAlphas) {
    const SvVector a = {50.0f, 0.0f, 0.0f, 1.0f};
    d_.SetLineInfo(1, 7, &a);  // sees the owner back
    d_.SetLineInfo(0, 9, &a);  // the SITM table says state 1
    // Six updates outlast the longest starting timer, the second slot's 4, so both ribbons have
    // their width before drawing.
    for (int i = 0; i < 6; ++i)
        d_.Update();
    int dummy = 0;
    // Draw needs a texture pointer that is not null; there is no image behind this one, so it must
    // not be read as one.
    const auto* image = reinterpret_cast<const SvTexImage*>(&dummy);
    EXPECT_EQ(d_.Draw(image, nullptr), 0) << "drawing is off";
    d_.SetDrawing(1);
    EXPECT_EQ(d_.Draw(nullptr, nullptr), 0) << "no texture";
    ASSERT_EQ(d_.Draw(image, nullptr), 96) << "two strips of 24 per slot";
    const SvTexturedVertex* v = d_.GetVertices();
    // Slot order: 7 first. Point 0 has alpha 0, point 1 alpha 30, point 2 alpha 255.
    EXPECT_EQ(v[0].colour, 0x003db8c5u);
    // Each point gives two vertices, so point n starts at 2n, and the second slot starts at 48.
    // The top byte is the alpha: 0x1e is 30.
    EXPECT_EQ(v[2].colour, 0x1e3db8c5u);
    EXPECT_EQ(v[4].colour, 0xff3db8c5u);
    EXPECT_EQ(v[48 + 4].colour, 0xff73be65u);
    EXPECT_EQ(v[1].v, 1.0f);
    // The map view's quads: start and end moved by the origin, four corners per slot.
    SlgScoutLineSet lines;
    lines.SetOwner(1);
    lines.SetStart(&a);
    const SvVector end = {50.0f, 10.0f, 0.0f, 1.0f};  // map positions lie in x and y
    lines.SetLine(0, 8, &end);
    lines.SetDrawing(1);
    ASSERT_EQ(lines.Draw(image, nullptr), 4);
    const SvTexturedVertex* q = lines.GetVertices();
    EXPECT_EQ(q[0].colour, 0xffff6e41u);
    // The start (50, 0, 0) plus the origin (100, 0, 50) puts the middle of the first edge at x
    // 150, and the far edge at y 10 and z 50. The line runs along y, so its width lies along x.
    EXPECT_NEAR((q[0].x + q[1].x) / 2.0f, 150.0f, 1e-4f);
    EXPECT_NEAR((q[2].y + q[3].y) / 2.0f, 10.0f, 1e-4f);
    EXPECT_NEAR((q[2].z + q[3].z) / 2.0f, 50.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(q[1].x - q[0].x), 6.8f, 1e-4f) << "3.4 each way, across the line";
    EXPECT_NEAR(q[1].y - q[0].y, 0.0f, 1e-4f);
}

}  // namespace
