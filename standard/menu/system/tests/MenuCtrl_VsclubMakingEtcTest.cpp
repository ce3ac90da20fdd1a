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

}  // namespace
