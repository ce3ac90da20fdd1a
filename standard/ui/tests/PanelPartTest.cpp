#include "standard/ui/PanelPart.h"

#include <string>

#include "standard/core/AppGlobals.h"
#include "standard/sys/Font.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/tests/ControlTestSupport.h"

namespace {

using PanelPartTest = ControlTest;

TEST_F(PanelPartTest, StatesFixedAnimationAndFollowingSubParts) {
    AnimPanelPart panel;
    ASSERT_NE(panel.Create(LayoutItem({1, 2}, 4), nullptr, nullptr), nullptr);
    DrawObjectQlvBase* main = panel.Main();
    panel.AllocSubParts(1);
    DrawObjectQlvBase* sub = panel.AddSubPart(2, LayoutItem({1}, 8), nullptr);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(panel.AddSubPart(1, LayoutItem({1}), nullptr), nullptr);  // past the capacity
    panel.SetState(3, 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10004);
    panel.Update(0);
    panel.SetState(3, 0);  // the same state: not rewound
    EXPECT_EQ(main->GetTime(), 2);
    panel.SetState(3, 1);  // only the alternate flag: re-selected and rewound
    EXPECT_EQ(main->GetAnimationId(), 0x1000C);
    EXPECT_EQ(main->GetTime(), 0);
    // The main animation (4 ticks) ends first; the following sub-part (8) holds the result.
    panel.StartSubPartAnimation(0, 0x10001);
    const bool results[] = {false, false, false, true, true};
    for (bool r : results) {
        EXPECT_EQ(panel.Update(0), r);
    }
    // A played animation loops and leaves the states alone.
    panel.PlayAnimation(0x10007);
    panel.SetState(5, 0);
    EXPECT_EQ(main->GetAnimationId(), 0x10007);
    panel.Release();
    EXPECT_EQ(panel.Main(), nullptr);
}

// A panel drawn away from the origin (a view control's sub-part offset) draws its sub-layout
// at its anchor part's place on the screen, not that place moved by the offset again.
TEST_F(PanelPartTest, SubPartsDrawAtTheirAnchorsOnTheScreen) {
    Draw2DContext context;
    gDraw2DContext = &context;
    PanelPart panel;
    ASSERT_NE(panel.Create(LayoutItem({1, 2}), nullptr, nullptr), nullptr);
    panel.AllocSubParts(1);
    DrawObjectQlvBase* sub = panel.AddSubPart(2, LayoutItem({1}), nullptr);
    ASSERT_NE(sub, nullptr);
    context.ResetTransform();
    context.Translate(100, 50);
    panel.Draw();
    const QlvPart* anchor = panel.Main()->FindPartById(2);
    const QlvPart* root = sub->FindPartById(1000);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(anchor->GetDrawnState().tx, 120.0f);  // part 2 at (20, 10) from (100, 50)
    EXPECT_FLOAT_EQ(anchor->GetDrawnState().ty, 60.0f);
    EXPECT_FLOAT_EQ(root->GetDrawnState().tx, 120.0f);
    EXPECT_FLOAT_EQ(root->GetDrawnState().ty, 60.0f);
    panel.Release();
    gDraw2DContext = nullptr;
}

TEST_F(PanelPartTest, AnimatedSubPartsAndTextBoxes) {
    AnimPanelPart panel;
    ASSERT_NE(panel.Create(LayoutItem({1, 2, 3}), nullptr, nullptr), nullptr);
    panel.AllocSubParts(2);
    panel.AddSubPart(1, LayoutItem({1}, 4), nullptr);
    panel.AddSubPartSlot(3);
    panel.StartSubPartAnimation(0, 0x10003);
    panel.StartSubPartAnimation(1, 0x10003);  // a slot without instance: nothing
    EXPECT_EQ(panel.IsSubPartDone(0), 0);
    panel.Update(0);
    panel.Update(0);
    EXPECT_EQ(panel.IsSubPartDone(0), 1);
    EXPECT_EQ(panel.IsSubPartDone(1), 0);
    EXPECT_EQ(panel.IsDone(), 1);
    panel.AllocAttachSlots(1);
    panel.AllocTextBoxes(1);
    EXPECT_TRUE(panel.AddTextBox(1, 2, u"Goal", 1, 8, 0));
    EXPECT_FALSE(panel.AddEmptyTextBox(2, 3, 0, 8, 0));
    panel.SetText(0, u"Save");
    EXPECT_EQ(std::u16string(panel.TextBoxFont(0)->GetText()), u"Save");
    panel.Draw();
    panel.Release();
}

TEST_F(PanelPartTest, ReplacedSubPartPlaysItsNamedAnimationWithoutFollowing) {
    AnimPanelPart panel;
    ASSERT_NE(panel.Create(LayoutItem({1, 2}, 2), nullptr, nullptr), nullptr);
    panel.AllocSubParts(1);
    const uint8_t* item = LayoutItem({1}, 8, {"open", "idle"});
    ASSERT_NE(panel.AddSubPart(2, item, nullptr), nullptr);
    // A following sub-part holds the result until its animation (8 frames) ends.
    panel.StartSubPartAnimation(0, 0x10001);
    EXPECT_FALSE(panel.Update(0));
    DrawObjectQlvBase* sub = panel.ReplaceSubPartAndPlayNamed(0, item, nullptr, "idle");
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->GetAnimationName(), "idle");
    EXPECT_EQ(sub->GetTime(), 0);
    EXPECT_EQ(panel.IsSubPartDone(0), 0);
    // Not following: the main instance alone decides, and its 2 frames end in one update.
    EXPECT_TRUE(panel.Update(0));
    EXPECT_EQ(sub->GetTime(), 2);
    // No item leaves the slot empty; a slot past the array gives none.
    EXPECT_EQ(panel.ReplaceSubPartAndPlayNamed(0, nullptr, nullptr, "idle"), nullptr);
    EXPECT_EQ(panel.ReplaceSubPartAndPlayNamed(1, item, nullptr, "idle"), nullptr);
    panel.Release();
}

TEST_F(PanelPartTest, SubPartSlotFoundByName) {
    AnimPanelPart panel;
    ASSERT_NE(panel.Create(LayoutItem({1, 2}, 2, {}, {"left", "right"}), nullptr, nullptr),
              nullptr);
    panel.AllocSubParts(2);
    EXPECT_EQ(panel.AddSubPartSlotNamed("nope"), nullptr);  // a slot without anchor
    EXPECT_EQ(panel.AddSubPartSlotNamed("right"), panel.Main()->FindPartById(2));
    EXPECT_EQ(panel.AddSubPartSlotNamed("left"), nullptr);  // past the capacity
    panel.Release();
}

}  // namespace
