/*
 * Opens the team detail controller through the menu's slot, factory and push calls, then drives it
 * with key presses to see how each mode ends. The fixture writes the sample disc files before a
 * test body runs, and the shared open helper waits for the controller's shown state. Both tests
 * build the season state first, because the helper takes the club id from it.
 */
#include "standard/menu/club/MenuCtrl_TeamDetail.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/TeamDetailScreen.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/MessageTexts.h"

namespace {

class TeamDetailCtrlTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    MenuCtrl_TeamDetail* Open(int32_t mode) {
        const int32_t slot = menu_->OpenMenuSlot("TEAMDETAIL", 0x80000, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        // ASSERT macros need a void function, so a missing slot is reported by EXPECT and returned
        // as null for the caller to assert on.
        if (s == nullptr) {
            return nullptr;
        }
        const TeamDetailArgs args{sim_state().own.squad.club_id, mode, 339, 2000};
        // The controller is created with the slot's heap, so the slot has to be opened first; the
        // push below names the same slot.
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_TeamDetail", menu_, &args, sizeof args, &s->heap);
        auto* detail = dynamic_cast<MenuCtrl_TeamDetail*>(ctrl);
        EXPECT_NE(detail, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 39, TaskMenu::kCoverRelease, slot));
        menu_->CommitTransition();
        EXPECT_TRUE(Until([&] { return detail->GetState() == MenuCtrl_TeamDetail::kShown; }));
        return detail;
    }
};

// Mode 1 (the main menu's): a confirm pops the detail.
TEST_F(TeamDetailCtrlTest, ConfirmPopsInModeOne) {
    RunHeld([&] {
        BuildSeasonStartState();
        MenuCtrl_TeamDetail* detail = Open(1);
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(detail->Screen(), nullptr);
        EXPECT_GT(detail->Screen()->Fills(), 0);
        EXPECT_EQ(std::u16string(detail->Screen()->Text(0)),
                  std::u16string(ClubNameTable2(sim_state().own.squad.club_id)));
        Press({"CIRCLE"});
        EXPECT_TRUE(Until([&] { return OnTop(hold_); }));
    });
}

TEST_F(TeamDetailCtrlTest, ModeTwoEndsIdleWithoutAPop) {
    RunHeld([&] {
        BuildSeasonStartState();
        MenuCtrl_TeamDetail* detail = Open(2);
        ASSERT_NE(detail, nullptr);
        Press({"CROSS"});
        EXPECT_TRUE(Until([&] { return detail->IsIdle() == 1; }));
        // Checked only after the idle wait: any earlier, the detail could be on top with a pop
        // still to come.
        EXPECT_TRUE(OnTop(detail));
    });
}

}  // namespace
