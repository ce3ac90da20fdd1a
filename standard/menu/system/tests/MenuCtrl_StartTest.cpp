/*
 * Plays the title screen's menus with pad presses and checks the choices they report. TitleMenu
 * pushes the start menu itself and records every reported choice in gChoices through a sink. Run
 * hands over to a test once the opening screen waits for START, and the tests then step from
 * screen to screen with Ready and Press until the menu task ends. TitleHub instead lets the hub
 * mission open the menu, and follows the final choice into the mission's selection and the game
 * flow request.
 */
#include "standard/menu/system/MenuCtrl_Start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionTitleHub.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using Ctrl = MenuCtrl_Start;

// Keeps every report in order rather than just the last, so the tests can see which decisions
// report a choice and which do not.
std::vector<int32_t> gChoices;

class TitleMenu : public AppMenuTest {
  protected:
    void SetUp() override { Prepare("4"); }
    // Separate from SetUp because TitleHub has to start over with another first request. It also
    // empties gChoices and installs the recording sink again.
    void Prepare(const std::string& firstRequest) {
        FreshPlatform(firstRequest);
        const std::string disc = (AppRoot() / "disc").string();
        for (int32_t id : {221, 226}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
        }
        gChoices.clear();
        Ctrl::SetChoiceSink([](int32_t c) { gChoices.push_back(c); });
    }
    // The sink is static and would otherwise stay installed for later tests.
    void TearDown() override { Ctrl::SetChoiceSink(nullptr); }
    void Run(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            PushMenu<Ctrl>(ctrl_, "START", 0x100000, 1);
            ASSERT_TRUE(
                Until([&] { return ctrl_->GetState() == 2 && Status(Ctrl::kPressStart) == 3; }));
            body();
        });
    }
    // The controller's state once finished (the menu task ends with it).
    int32_t Status(int32_t screen) const {
        // A missing and a hidden screen both give -1. The versus club test uses this to tell the
        // network menu still shown beneath from the club menu that has closed.
        MenuScreen* s = ctrl_->GetScreen(ctrl_->ScreenHandle(screen));
        return (s == nullptr || s->TestFlags(MenuScreen::kFlagHidden)) ? -1 : s->GetStatus();
    }
    bool Finished() const { return gTaskManager->GetTask(1) == nullptr; }
    void Press(const std::vector<std::string>& buttons) {
        // The last press of a test can end the menu task, so Finished is passed along with the
        // buttons.
        AppMenuTest::Press(buttons, [this] { return Finished(); });
    }
    // Waits until the menu is open and waiting.
    void Ready(int32_t screen) {
        ASSERT_TRUE(Until([&] { return Status(screen) == 3; }));
    }

    Ctrl* ctrl_ = nullptr;
};

TEST_F(TitleMenu, StartThenMenusGiveTheirChoices) {
    // START, title entry 3, network entry 0: versus play.
    Run([&] {
        Press({"START"});
        Ready(Ctrl::kTitleMenu);
        Press({"RIGHT", "RIGHT", "RIGHT", "CIRCLE"});
        Ready(Ctrl::kNetworkMenu);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Finished(); }));
    });
    // The title entry reports 4 when it opens the network menu, and the network entry reports 4
    // again.
    EXPECT_EQ(gChoices, (std::vector<int32_t>{4, 4}));
}

TEST_F(TitleMenu, CancelOnTheNewGameMenuReturnsAndALaterChoiceOverwrites) {
    Run([&] {
        Press({"START"});
        Ready(Ctrl::kTitleMenu);
        // The title menu takes no cancel.
        Press({"CROSS"});
        // Nothing happening cannot be waited for, so a fixed 20 frames give a cancel the time to
        // show an effect.
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(ctrl_->GetState(), 4);
        EXPECT_TRUE(gChoices.empty());
        Press({"CIRCLE"});
        Ready(Ctrl::kNewGameMenu);
        Press({"CROSS"});
        Ready(Ctrl::kTitleMenu);
        EXPECT_EQ(ctrl_->GetState(), 4);
        // Cancelling does not take back the 0 reported by title entry 0; it stands until a later
        // choice replaces it.
        EXPECT_EQ(ctrl_->GetChoice(), 0);
        Press({"CIRCLE"});
        Ready(Ctrl::kNewGameMenu);
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Finished(); }));
    });
    // Title entry 0 reports once for each of its two decisions, then new-game entry 1 reports 1.
    // The cancel adds nothing.
    EXPECT_EQ(gChoices, (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(TitleMenu, VersusClubMenuCancelsBackToTheNetworkMenu) {
    Run([&] {
        Press({"START"});
        Ready(Ctrl::kTitleMenu);
        Press({"RIGHT", "RIGHT", "RIGHT", "CIRCLE"});
        Ready(Ctrl::kNetworkMenu);
        Press({"RIGHT", "CIRCLE"});
        Ready(Ctrl::kVersusClubMenu);
        // The network menu stays on screen under it.
        EXPECT_NE(Status(Ctrl::kNetworkMenu), -1);
        Press({"CROSS"});
        Ready(Ctrl::kNetworkMenu);
        EXPECT_EQ(Status(Ctrl::kVersusClubMenu), -1);
        // The network cursor is still on entry 1 after the cancel, so CIRCLE alone opens the club
        // menu again.
        Press({"CIRCLE"});
        Ready(Ctrl::kVersusClubMenu);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Finished(); }));
    });
    // Network entry 1 opens the club menu without reporting, although it is decided twice. Only
    // the title's 4 and the club menu's 9 arrive.
    EXPECT_EQ(gChoices, (std::vector<int32_t>{4, 9}));
}

TEST_F(TitleMenu, TheLogoOverlayReplaysAfterItsIntervalsInTurn) {
    Run([&] {
        std::vector<int32_t> peaks;
        int32_t index = ctrl_->OverlayIndex();
        int32_t peak = 0;
        // The six expected peaks add up to 5400 frames. The limit of 6000 leaves room for opening
        // and closing and still ends the loop if the overlay stops.
        for (int n = 0; n < 6000 && peaks.size() < 6; ++n) {
            app_->Frame();
            if (ctrl_->OverlayIndex() != index) {
                // A changed index means the previous run is over, so its highest counter is
                // stored. The peak is cleared before the max below, which makes this frame's
                // counter the first of the new run.
                peaks.push_back(peak);
                index = ctrl_->OverlayIndex();
                peak = 0;
            }
            peak = std::max(peak, ctrl_->OverlayCounter());
        }
        // Closed on the frame the counter passes the interval, then opened again.
        EXPECT_EQ(peaks, (std::vector<int32_t>{900, 1050, 750, 1200, 600, 900}));
    });
}

// The title hub mission opens the start menu itself; the choices reach it through the
// program's registration and become its requests.
class TitleHub : public TitleMenu {
  protected:
    // The -1 defaults remain if a wait fails early, so the test's comparisons then fail as well
    // instead of matching by chance.
    struct Issued {
        int32_t request = -1;
        int32_t newGameFlag = -1;
        int32_t selection = -1;
    };
    struct Presses {
        int32_t screen;
        std::vector<std::string> buttons;
    };
    Issued RunHub(const std::vector<Presses>& presses) {
        Prepare("3");
        // Has to follow Prepare, which points the sink at gChoices; in the opposite order the
        // choices would end there and not reach the mission.
        RegisterSystemMenuControllers();
        Issued out;
        // The ASSERT macros need a function returning void, so they sit in this lambda while
        // RunHub itself returns the result.
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            // No PushMenu here: the hub creates the menu in its own time. The menu task and
            // controller are picked up once the current controller is known to be the start menu.
            ASSERT_TRUE(Until([&] {
                menu_ = static_cast<TaskMenu*>(gTaskManager->GetTask(1));
                return menu_ != nullptr && menu_->Current() != nullptr &&
                       dynamic_cast<Ctrl*>(menu_->Current()->controller) != nullptr;
            }));
            ctrl_ = static_cast<Ctrl*>(menu_->Current()->controller);
            Ready(Ctrl::kPressStart);
            Press({"START"});
            for (const Presses& p : presses) {
                Ready(p.screen);
                Press(p.buttons);
            }
            ASSERT_TRUE(Until([&] { return Finished(); }));
            auto* hub = dynamic_cast<MissionTitleHub*>(gMissionManager->GetCurrent());
            ASSERT_NE(hub, nullptr);
            // Read while the hub is known to be the current mission, before the further frames
            // that wait for the request.
            out.selection = hub->selection;
            ASSERT_TRUE(Until([&] { return gGameFlowRequest->pending != -1; }));
            out.request = gGameFlowRequest->pending;
            out.newGameFlag = gGameFlowRequest->newGameFlag;
        });
        return out;
    }
};

TEST_F(TitleHub, TheChoiceBecomesTheMissionsRequest) {
    // Versus play: title entry 3, network entry 0.
    Issued versus = RunHub({{Ctrl::kTitleMenu, {"RIGHT", "RIGHT", "RIGHT", "CIRCLE"}},
                            {Ctrl::kNetworkMenu, {"CIRCLE"}}});
    EXPECT_EQ(versus.selection, 4);
    EXPECT_EQ(versus.request, 21);
    // New game: entry 0, cancel back, entry 0, new-game entry 1.
    Issued fresh = RunHub({{Ctrl::kTitleMenu, {"CIRCLE"}},
                           {Ctrl::kNewGameMenu, {"CROSS"}},
                           {Ctrl::kTitleMenu, {"CIRCLE"}},
                           {Ctrl::kNewGameMenu, {"RIGHT", "CIRCLE"}}});
    EXPECT_EQ(fresh.selection, 1);
    EXPECT_EQ(fresh.request, 7);
    EXPECT_EQ(fresh.newGameFlag, 1);
}

}  // namespace
