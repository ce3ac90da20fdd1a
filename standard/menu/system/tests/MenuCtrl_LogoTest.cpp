/*
 * Runs the logo controller and the dummy controller on a real menu task, frame by frame. Run
 * pushes the controller and hands it to the body before any frame has followed, so a test can look
 * at the very first update. The logo test then follows the step number through both logos until
 * the task ends, while the dummy test checks that nothing ends.
 */
#include "standard/menu/system/MenuCtrl_Logo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuCtrl_Dummy.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class LogoMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 227, stdfix::trialMenuPack(227)));
    }
    // The controller of class T pushed on a new menu task, then `body`.
    template <class T>
    void Run(const std::function<void(AppSystem&, TaskMenu*, T*)>& body) {
        RunInApp([&](AppSystem& app) {
            app.Frame();
            auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu, nullptr);
            const int32_t slot = menu->OpenMenuSlot("LOGO", 0x40000, 16);
            MenuSlot* s = menu->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            // Made on the slot's heap, so the slot has to be open before the controller exists.
            T* ctrl = MenuCtrl::Create<T>(menu, &s->heap);
            ASSERT_NE(ctrl, nullptr);
            ASSERT_TRUE(menu->PushScreen(ctrl, 1, 0, slot));
            menu->CommitTransition();
            body(app, menu, ctrl);
        });
    }
};

// Status of a logo screen as the controller sees it; -1 while hidden.
int32_t Shown(MenuCtrl_Logo* c, int32_t k) {
    MenuScreen* s = c->GetScreen(c->ScreenHandle(k));
    // A missing screen counts as hidden too. A screen that is still loading gives 0, so the two
    // states stay distinct.
    return (s == nullptr || s->TestFlags(MenuScreen::kFlagHidden)) ? -1 : s->GetStatus();
}

// Logo k holds in step 3 + 4k and leaves it for 4 + 4k: steps 3 and 4 for the first, 7 and 8 for
// the second.
TEST_F(LogoMenu, EachLogoHoldsSixtyUpdatesAndTheSecondWaitsForTheFirst) {
    Run<MenuCtrl_Logo>([](AppSystem& app, TaskMenu*, MenuCtrl_Logo* c) {
        // Loading: the controller waits and its screens (status 0) draw nothing.
        EXPECT_EQ(c->Update(), 0);
        EXPECT_EQ(Shown(c, 0), 0);
        EXPECT_EQ(Shown(c, 1), 0);
        // One running count shared by the waiting loops, so the limits 100, 400 and 600 are totals
        // and not allowances per loop. The frames of the 60-update hold are not counted in it.
        int frames = 0;
        while (c->GetStep() < 2 && frames++ < 100) {
            app.Frame();
        }
        ASSERT_EQ(c->GetStep(), 2);
        for (int32_t k : {0, 1}) {
            SCOPED_TRACE(k);
            // Opened: the countdown starts in the update that sees status 3.
            while (c->GetStep() != 3 + 4 * k && frames++ < 400) {
                app.Frame();
                if (k == 0) {
                    EXPECT_EQ(Shown(c, 1), -1);
                }
            }
            ASSERT_EQ(Shown(c, k), 3);
            // The frame that reached the step is not part of the hold: 59 more must stay in it and
            // the sixtieth must leave it.
            for (int n = 1; n < 60; ++n) {
                app.Frame();
                ASSERT_EQ(c->GetStep(), 3 + 4 * k) << n;
            }
            app.Frame();
            EXPECT_EQ(c->GetStep(), 4 + 4 * k);
            // The second stays hidden until the first has closed.
            while (k == 0 && c->GetStep() == 4 && frames++ < 400) {
                EXPECT_EQ(Shown(c, 1), -1);
                app.Frame();
            }
        }
        // The task is looked up by its id each time, so the loop does not depend on a pointer to a
        // task that may have ended.
        while (gTaskManager->GetTask(1) != nullptr && frames++ < 600) {
            app.Frame();
        }
        // Popped: the menu task, its stack empty, has ended.
        EXPECT_EQ(gTaskManager->GetTask(1), nullptr);
    });
}

// The first update already reports 1, with no loading before it; later ones report 2.
TEST_F(LogoMenu, TheDummyIsReadyAtOnceAndRunsForGood) {
    Run<MenuCtrl_Dummy>([](AppSystem& app, TaskMenu* menu, MenuCtrl_Dummy* c) {
        EXPECT_EQ(c->Update(), 1);
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        EXPECT_EQ(c->Update(), 2);
        // After 30 frames the dummy is still the only entry on the stack, and its menu task is
        // still the same one.
        EXPECT_EQ(menu->Top(), 0);
        EXPECT_EQ(gTaskManager->GetTask(1), menu);
    });
}

}  // namespace
