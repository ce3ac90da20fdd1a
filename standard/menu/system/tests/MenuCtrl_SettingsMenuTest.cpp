/*
 * Opens the settings menu on a guest thread, feeds it pad presses and checks the states, notices,
 * prompts and stored settings that follow. Each test body starts with Open(), and all but the
 * cancel test go on with Choose() to pick a main-list row. Waits on a state are loops with a frame
 * limit, so a menu that gets stuck ends in a failed expectation instead of a hang. After handing
 * its body to startGuestThread, a test calls runScheduler and expects all threads to have ended,
 * so a body has to return.
 */
#include "standard/menu/system/MenuCtrl_SettingsMenu.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/menu/system/SettingsScreens.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileManager.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class SettingsMenuTest : public MenuTaskTest {
  protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        ClearMenuControllers();  // what the menu opens is the factory's stand-in
        HeapScope scope(MemRootHeap(kHeapInstance));
        gGameFlowRequest = new GameFlowRequest;
    }
    void TearDown() override {
        {
            // Deletes under the same root heap that SetUp had in scope for the new. The inner
            // block closes this scope before the base class tears down.
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete gGameFlowRequest;
            gGameFlowRequest = nullptr;
        }
        // The dialog test turns the mode on and can end with it still set, so it goes back to 0
        // for whichever test runs next.
        FileSetInstalledDataMode(0);
        MenuTaskTest::TearDown();
    }
    MenuCtrl_SettingsMenu* Open() {
        // The three resources are entered on the slot's heap before the controller is created on
        // that same heap, so they are in place by the time it is pushed.
        CHeap* heap = OpenSlot("SETTINGS_MENU", 262144);
        Enter<FileBase>(heap, 341, stdfix::menuMessageFile());
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        Enter<QlvPack>(heap, 197, stdfix::installDataPack());
        auto* ctrl = MenuCtrl::Create<MenuCtrl_SettingsMenu>(menu_, heap);
        ctrl->musicId = -1;
        Push(ctrl);
        for (int n = 0; n < 60 && ctrl->GetState() != 2; ++n) {
            Frame();
        }
        // A non-fatal check, because gtest's ASSERT macros need a function returning void. The
        // same holds for the test bodies, which return an int.
        EXPECT_EQ(ctrl->GetState(), 2);
        UntilOpen(ctrl->ListHandle());
        return ctrl;
    }
    // Moves the main list's cursor down to the row and decides it.
    void Choose(MenuCtrl_SettingsMenu* c, int32_t row) {
        // Counts from row 0, so the cursor must still be where Open() left it. Row 5 takes five
        // presses, and the check below catches a lost one before enter decides the wrong row.
        for (int32_t i = 0; i < row; ++i) {
            Press(1u << kPadDown);
        }
        EXPECT_EQ(c->GetScreenCursor(c->ListHandle()), row);
        Press(kEnterBit);
    }
    static void SquadOf(int32_t players) {
        // Fills members from the front: 7 players get ids 100 to 106 and member 7 keeps what it
        // had. Call sim_state_clear first so that the rest count as empty.
        for (int32_t i = 0; i < players; ++i) {
            sim_state().own.squad.members[i].player_id = 100 + i;
        }
    }
};

// A versus team needs eight valid players: with seven the sub-menu shows notice 50 and stays;
// with eight the save menu opens with request type 4.
TEST_F(SettingsMenuTest, AVersusTeamNeedsEightPlayers) {
    const struct {
        int32_t players;
        bool opens;
    } cases[] = {{7, false}, {8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        sim_state_clear();
        SquadOf(c.players);
        host::startGuestThread("settings", [&] {
            MenuCtrl_SettingsMenu* s = Open();
            Choose(s, 1);
            for (int n = 0; n < 60 && s->GetState() != 10; ++n) {
                Frame();
            }
            UntilOpen(s->SubMenuHandle());
            Press(kEnterBit);  // register the own club
            // With seven players the menu never goes, so this runs all 120 frames, which is what
            // shows that it stays open.
            for (int n = 0; n < 120 && !Gone(); ++n) {
                Frame();
            }
            if (!c.opens) {
                EXPECT_FALSE(Gone());
                EXPECT_EQ(s->GetLastNotice(), 50);
                EXPECT_EQ(s->GetState(), 10);
            } else {
                EXPECT_TRUE(Gone());
                EXPECT_STREQ(menu_->GetMenuSlot(menu_->Current()->slot)->name, "SETSAVE");
                auto* next = dynamic_cast<MenuCtrlStandIn*>(menu_->Current()->controller);
                EXPECT_NE(next, nullptr);
                if (next != nullptr) {
                    // Starts at a value the test does not accept, then copies bytes 4 to 7 of the
                    // set-up block. memcpy makes no demand on the block's alignment.
                    int32_t type = -1;
                    std::memcpy(&type, next->SetupBlock() + 4, 4);
                    EXPECT_EQ(type, 4);
                }
            }
            // Both cases share one SetUp, so the menu task is removed here before the next pass
            // opens the menu again.
            gTaskManager->DeleteTask(1, 0);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
}

// Return to the title: two yes answers issue game-flow request 3.
TEST_F(SettingsMenuTest, TwoYesAnswersReturnToTheTitle) {
    host::startGuestThread("settings", [&] {
        MenuCtrl_SettingsMenu* s = Open();
        Choose(s, 5);
        for (int answer = 0; answer < 2; ++answer) {
            for (int n = 0; n < 60 && s->GetState() != 6; ++n) {
                Frame();
            }
            EXPECT_EQ(s->GetLastPrompt(), answer == 0 ? 23 : 24);
            UntilOpen(s->PromptHandle());
            Press(1u << kPadLeft);  // from no to yes
            // Enter is held back for four frames so that it lands after the move to yes has
            // finished.
            for (int n = 0; n < 4; ++n) {
                Frame();  // the cursor glides
            }
            Press(kEnterBit);
        }
        for (int n = 0; n < 120 && s->GetState() != 17; ++n) {
            Frame();
        }
        EXPECT_EQ(s->GetState(), 17);
        EXPECT_EQ(gGameFlowRequest->pending, 3);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// The installed-data dialog: enter on the option row only moves to the confirm row; a
// cancel writes the setting back unchanged; a change confirmed is applied.
TEST_F(SettingsMenuTest, TheInstalledDataDialogKeepsTheSettingOnCancel) {
    // The dialog's index runs opposite to the stored mode: index 0 is on (mode 1) and index 1 is
    // off (mode 0). Both cases start from mode 1 and pick index 1, so confirming ends at 0 and
    // cancelling at 1.
    const struct {
        bool cancel;
        int32_t after;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancel);
        FileSetInstalledDataMode(1);
        host::startGuestThread("settings", [&] {
            MenuCtrl_SettingsMenu* s = Open();
            Choose(s, 4);
            for (int n = 0; n < 60 && s->GetState() != 14; ++n) {
                Frame();
            }
            UntilOpen(s->DialogHandle());
            auto* d = static_cast<InstallDataSettingScreen*>(s->GetScreen(s->DialogHandle()));
            EXPECT_EQ(d->GetChosen(), 0);  // on
            Press(1u << kPadRight);        // off
            EXPECT_EQ(d->GetChosen(), 1);
            if (c.cancel) {
                Press(kCancelBit);
            } else {
                Press(kEnterBit);
                EXPECT_EQ(d->GetCursor(), 1);
                EXPECT_LT(d->GetDecidedIndex(), 0);  // not yet decided
                Press(kEnterBit);
            }
            for (int n = 0; n < 60 && s->GetState() != 2; ++n) {
                Frame();
            }
            EXPECT_EQ(s->GetState(), 2);
            EXPECT_EQ(FileIsInstalledDataMode(), c.after);
            gTaskManager->DeleteTask(1, 0);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
}

// Cancel on the main list pops the menu.
TEST_F(SettingsMenuTest, CancelLeaves) {
    host::startGuestThread("settings", [&] {
        MenuCtrl_SettingsMenu* s = Open();
        EXPECT_EQ(s->GetGuide(), 10);
        Press(kCancelBit);
        for (int n = 0; n < 120 && !Gone(); ++n) {
            Frame();
        }
        EXPECT_TRUE(Gone());
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

}  // namespace
