/*
 * Runs the information menus on the sample disc and saves a picture of each page reached. Every
 * shot is also compared with the previous one, so a page that fails to draw anything new is
 * noticed. The tests must therefore store a first frame in `last_` before any menu is pushed, and
 * the order of the shots matters. Navigation goes through the hub by key presses, with a wait for
 * the expected state after each step.
 */
#include "standard/menu/info/MenuCtrl_Information.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MenuCtrl_InformationClubList.h"
#include "standard/menu/info/MenuCtrl_InformationManagement.h"
#include "standard/menu/info/MenuCtrl_InformationMap.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/menu/player/PlayerMenuControllers.h"

namespace {

class InformationProgram : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // The shown frame is written and differs from the last one shot in many pixels.
    void Shot(const char* name) {
        SavePng(name);
        EXPECT_TRUE(std::filesystem::exists(AppRoot() / name));
        // The comparison uses the displayed frame as RGBA bytes, four to a pixel.
        const std::vector<uint8_t> now = host::frameToRgba(host::displayedFrame());
        int changed = 0;
        // The loop stops at the shorter of the two frames. An empty `last_` would count no changes
        // at all and fail the check below.
        for (size_t i = 0; i + 3 < now.size() && i + 3 < last_.size(); i += 4) {
            // A pixel counts once however many of its colours differ; the alpha byte is left out.
            changed +=
                now[i] != last_[i] || now[i + 1] != last_[i + 1] || now[i + 2] != last_[i + 2];
        }
        EXPECT_GT(changed, 2000) << name;
        // The next shot is measured against this one, not against the first frame.
        last_ = now;
    }
    // The frame of the last shot, or the one taken before the first menu opened.
    std::vector<uint8_t> last_;
};

TEST_F(InformationProgram, OpensTheHubTheMapAndARegionsClubsOnTheSampleDisc) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        // The date is set before the digest, so that only changes made by the menus can show up in
        // it.
        SetSeasonDate(1, 2, 1);
        const auto before = SeasonDigest();
        // Lets 10 frames pass so that the scene below the menus is drawn before it is kept as the
        // first frame.
        Until([] { return false; }, 10);
        last_ = host::frameToRgba(host::displayedFrame());
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        ASSERT_TRUE(Reach(hub, 2));
        // On this date the hub's first row is open.
        EXPECT_EQ(hub->RowLock(0), 0);
        Shot("information_hub.png");
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(hub, 10));
        Press({"DOWN", "CIRCLE"});
        MenuCtrl_InformationMap* map = nullptr;
        ASSERT_TRUE(Until([&] { return (map = dynamic_cast<MenuCtrl_InformationMap*>(Top())); }));
        ASSERT_TRUE(Reach(map, 2));
        Shot("information_map.png");
        Press({"CIRCLE"});
        MenuCtrl_InformationClubList* list = nullptr;
        ASSERT_TRUE(
            Until([&] { return (list = dynamic_cast<MenuCtrl_InformationClubList*>(Top())); }));
        ASSERT_TRUE(Reach(list, 1));
        Press({"TRIANGLE"});
        // The list stays the top controller and moves to state 3 while its detail child is shown.
        ASSERT_TRUE(Reach(list, 3));
        Shot("information_club_detail.png");
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(InformationProgram, OpensTheManagementPagesFromTheHubOnTheSampleDisc) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        SetSeasonDate(2, 3, 1);
        const auto before = SeasonDigest();
        Until([] { return false; }, 10);
        last_ = host::frameToRgba(host::displayedFrame());
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        ASSERT_TRUE(Reach(hub, 2));
        // The hub's second row opens the club sub-menu, state 6, and the first row there is the
        // management page.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(hub, 6));
        Press({"CIRCLE"});
        MenuCtrl_InformationManagement* page = nullptr;
        ASSERT_TRUE(
            Until([&] { return (page = dynamic_cast<MenuCtrl_InformationManagement*>(Top())); }));
        ASSERT_TRUE(Reach(page, 2));
        Shot("information_management.png");
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(page, 6));
        Shot("information_management_history.png");
        Press({"CROSS"});
        ASSERT_TRUE(Reach(page, 2));
        // After the cancel the popup's cursor is still on the history row, so one step down
        // reaches the sponsors.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(page, 10));
        Shot("information_management_sponsors.png");
        // Cancelling the popup comes back to the hub's club sub-menu.
        Press({"CROSS"});
        ASSERT_TRUE(Reach(page, 2));
        Press({"CROSS"});
        // The hub comes back in state 6, the sub-menu it was left from, and not in its main menu.
        ASSERT_TRUE(Reach(hub, 6));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
