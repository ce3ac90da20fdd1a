#include "standard/menu/system/tests/VsclubMakingTestSupport.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_VsclubMakingEtc.h"

#include "standard/ui/YesNoPrompt.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class VsclubMakingEtcTest : public vsclubtest::VsclubTest<MenuCtrl_VsclubMakingEtc> {
  protected:
    MenuCtrl_VsclubMakingEtc* Make() {
        std::memset(mission_->GetSideImage(), 0, sizeof(VersusSideImage));
        mission_->GetSideImage()->squad.club_id = 12;
        CHeap* heap = OpenStepSlot("VSCLUB_MAKING_ETC", 256 * 1024);
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        return MakeStep("MenuCtrl_VsclubMakingEtc", heap);
    }
};

// Cancel in the menu moves the cursor to the finish entry (its guide 7013) instead of leaving;
// finish asks with the cursor on no, no returns to the menu, and yes leaves the menu task
// without a controller: versus club making ends.
TEST_F(VsclubMakingEtcTest, CancelGoesToFinishAndYesEndsTheChain) {
    RunGuest([&] {
        MenuCtrl_VsclubMakingEtc* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_TRUE(UntilOpen(4, ctrl->ListHandle()));
        Frame();
        EXPECT_EQ(ctrl->GetGuide(), 7010);
        Press(kCancelBit);
        ASSERT_TRUE(UntilOpen(4, ctrl->ListHandle()));
        EXPECT_EQ(ctrl->GetScreenCursor(ctrl->ListHandle()), 3);
        Frame();
        EXPECT_EQ(ctrl->GetGuide(), 7013);
        Press(kEnterBit);
        ASSERT_TRUE(UntilOpen(8, ctrl->PromptHandle()));
        EXPECT_EQ(ctrl->GetScreenCursor(ctrl->PromptHandle()), 1);  // no
        Press(kEnterBit);
        ASSERT_TRUE(UntilOpen(4, ctrl->ListHandle()));
        Press(kEnterBit);
        ASSERT_TRUE(UntilOpen(8, ctrl->PromptHandle()));
        ctrl->SetScreenCursor(ctrl->PromptHandle(), 0);
        Press(kEnterBit);
        for (int n = 0; n < 200 && !Gone(); ++n) {
            Frame();
        }
        EXPECT_TRUE(Gone());
        EXPECT_EQ(menu_->Top(), -1);
        EXPECT_EQ(gTaskManager->GetTask(3), nullptr);  // the tactics task went with it
    });
}

// The save entry marks the work image as a made team and opens the save menu ("SETSAVE")
// above the finishing menu in a slot of its own of 1,572,864 bytes.
TEST_F(VsclubMakingEtcTest, TheSaveEntryOpensTheSaveMenuInASlotOfItsOwn) {
    RunGuest([&] {
        MenuCtrl_VsclubMakingEtc* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_TRUE(UntilOpen(4, ctrl->ListHandle()));
        const int32_t below = menu_->Top();
        ctrl->SetScreenCursor(ctrl->ListHandle(), 2);
        Press(kEnterBit);
        // The menu task stays; its current controller becomes the save menu.
        const auto menuStays = [&] { return gTaskManager->GetTask(1) == menu_; };
        for (int n = 0; n < 50 && menuStays() && menu_->Top() == below; ++n) {
            Frame();
        }
        ASSERT_TRUE(menuStays());
        ASSERT_GT(menu_->Top(), below);
        const MenuStackEntry* top = menu_->Entry(menu_->Top());
        ASSERT_NE(top, nullptr);
        const MenuSlot* slot = menu_->GetMenuSlot(top->slot);
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot->name, "SETSAVE");
        EXPECT_EQ(slot->heap.End() - slot->heap.Start(), 1572864u);
        EXPECT_EQ(mission_->GetSideImage()->reserved18315, 1);
    });
}

}  // namespace
