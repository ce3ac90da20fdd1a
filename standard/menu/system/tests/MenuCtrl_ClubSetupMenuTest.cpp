/*
 * Drives the club set-up menu in a running app and checks its help messages, its cancel and the
 * step that each entry opens. The fixture writes the disc files, registers the controllers and
 * then puts its own new-game hooks in place, which read and write the globals below. Run pushes
 * the menu and starts a test's body once the grid is open, so the bodies can press buttons
 * straight away. After an entry is decided, the tests look at the menu task's stack to see what
 * replaced the menu.
 */
#include "standard/menu/system/MenuCtrl_ClubSetupMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuCtrl_StartOption.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using Ctrl = MenuCtrl_ClubSetupMenu;

// Counts calls of markSetupMenuSeen; one opening of the menu has to give exactly 1.
int32_t gSeen = 0;
// Read when the hook is called, so a test may set it after SetUp and before Run.
bool gExisting = false;
// Holds the amounts in call order, so an empty vector proves that setMissionFunds was not called.
std::vector<int32_t> gMissionFunds;

class ClubSetupMenu : public AppMenuTest {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (int32_t id : {157, 249}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 398, stdfix::startInformationTable()));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 417, stdfix::clubEditTextPack()));
        gSeen = 0;
        gExisting = false;
        gMissionFunds.clear();
        // The program's registration installs the set-up mission's queries; the test's own
        // replace them.
        RegisterSystemMenuControllers();
        // The lambdas capture nothing and reach the test only through the globals.
        NewGameStepHooks hooks;
        hooks.existingClub = [] { return gExisting; };
        hooks.markSetupMenuSeen = [] { ++gSeen; };
        hooks.setupFunds = [] { return 15000; };
        hooks.setMissionFunds = [](int32_t f) { gMissionFunds.push_back(f); };
        SetNewGameStepHooks(hooks);
    }
    void TearDown() override {
        // Without this the hooks would stay installed for tests that run later.
        SetNewGameStepHooks({});
        ClearMenuControllers();
    }
    void Run(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            PushMenu<Ctrl>(ctrl_, "CLUB_RECORD", 0x100000, 5);
            // Step 4 alone is not enough: the grid must also report status 3, or a press could
            // come before it is open. A failed assertion leaves only this lambda, so the body is
            // then skipped.
            ASSERT_TRUE(Until([&] { return ctrl_->GetStep() == 4 && Status() == 3; }));
            body();
        });
    }
    int32_t Status() const {
        MenuScreen* s = ctrl_->GetScreen(ctrl_->GridHandle());
        // -1 stands for a grid without a screen, so waits on status 3 can poll before it exists.
        return s != nullptr ? s->GetStatus() : -1;
    }
    // The slot name of the controller on top of the menu task.
    std::string TopSlot() const {
        const MenuStackEntry* e = menu_->Entry(menu_->Top());
        const MenuSlot* s = e != nullptr ? menu_->GetMenuSlot(e->slot) : nullptr;
        // Either lookup may find nothing while one controller replaces another; the empty name
        // lets a wait keep polling.
        return s != nullptr ? std::string(s->name) : std::string();
    }
    MenuCtrl* Top() const {
        const MenuStackEntry* e = menu_->Entry(menu_->Top());
        return e != nullptr ? e->controller : nullptr;
    }

    // Set by PushMenu in Run. Once an entry has replaced the menu, the tests go by Top and TopSlot
    // instead.
    Ctrl* ctrl_ = nullptr;
};

// The message is 2600 plus the cursor's entry. Opening sends it once, the first RIGHT makes two
// sends, and the 30 idle frames add none.
TEST_F(ClubSetupMenu, HelpFollowsTheCursorOncePerChange) {
    Run([&] {
        EXPECT_EQ(gSeen, 1);
        EXPECT_EQ(ctrl_->HelpMessage(), 2600);
        EXPECT_EQ(ctrl_->HelpSends(), 1);
        Press({"RIGHT"});
        for (int n = 0; n < 30; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(ctrl_->HelpMessage(), 2601);
        EXPECT_EQ(ctrl_->HelpSends(), 2);
        // The cursor passes entry 2 on its way to 3, and that stop sends its help too: 2 + 2 = 4.
        Press({"RIGHT", "RIGHT"});
        EXPECT_EQ(ctrl_->HelpMessage(), 2603);
        EXPECT_EQ(ctrl_->HelpSends(), 4);
    });
}

TEST_F(ClubSetupMenu, CancelReopensTheMenuAndEntryZeroReplacesItWithTheOptions) {
    Run([&] {
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Status() == 3; }));
        EXPECT_EQ(ctrl_->GetStep(), 4);
        // The same object is on top, so cancel reopened the menu in place and pushed no new one.
        EXPECT_EQ(Top(), ctrl_);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return TopSlot() == "START_OPTION"; }));
        EXPECT_NE(dynamic_cast<MenuCtrl_StartOption*>(Top()), nullptr);
        // Replaced, not covered: one entry on the stack.
        EXPECT_EQ(menu_->Top(), 0);
        EXPECT_TRUE(gMissionFunds.empty());
    });
}

// One decided entry: the state of the club going in, then the slot, the class and whether the
// funds are handed on.
struct EntryCase {
    int32_t entry;
    bool existing;
    const char* slot;
    const char* cls;
    bool paysFunds;
};

// Entries 1 and 2 pick their class by whether the club already exists; both choices share one slot
// name, so the class has to be checked as well.
TEST_F(ClubSetupMenu, EachEntryOpensItsStepUnderItsScreenId) {
    const EntryCase cases[] = {
        {1, false, "CLUB_EDIT", "MenuCtrl_ClubEdit", false},
        {1, true, "CLUB_EDIT", "MenuCtrl_ClubReEdit", false},
        {2, false, "STARTMANAGER", "MenuCtrl_StartManager", true},
        {2, true, "STARTMANAGER", "MenuCtrl_StartPlayer", true},
        {3, false, "STARTRIVAL", "MenuCtrl_StartRival", false},
        {4, false, "EVENT_CLIB_EDIT_END", "MenuCtrl_EventClibEditEndToNone", false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " " + c.cls);
        // The fixture is rebuilt by hand for each case, which drops the previous case's maker and
        // empties the recorded funds. SetUp also resets gExisting, so the case's value must be set
        // after it.
        TearDown();
        SetUp();
        gExisting = c.existing;
        // The class is recorded by a maker of its own name.
        static std::string made;
        made.clear();
        static const char* want = nullptr;
        // A static's initializer runs only once, so the name is assigned anew in each pass. Being
        // static, it can be used by the maker without a capture.
        want = c.cls;
        RegisterMenuController(
            c.cls,
            [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
                made = want;
                // A plain MenuCtrl takes the step's place, so none of the real step's code runs.
                return new MenuCtrl(owner, heap);
            },
            nullptr);
        Run([&] {
            std::vector<std::string> keys;
            // The cursor starts at 0, so entry 3 takes three RIGHT presses before CIRCLE decides.
            for (int32_t k = 0; k < c.entry; ++k) {
                keys.push_back("RIGHT");
            }
            keys.push_back("CIRCLE");
            Press(keys);
            // Slot names keep 15 characters.
            const std::string slot = std::string(c.slot).substr(0, 15);
            // EVENT_CLIB_EDIT_END is awaited as EVENT_CLIB_EDIT; the full name would never match.
            ASSERT_TRUE(Until([&] { return TopSlot() == slot; }));
            EXPECT_EQ(made, c.cls);
            EXPECT_EQ(menu_->Top(), 0);
            // The amount comes from the setupFunds hook and must arrive exactly once, or not at
            // all.
            EXPECT_EQ(gMissionFunds,
                      c.paysFunds ? std::vector<int32_t>{15000} : std::vector<int32_t>{});
        });
    }
}

}  // namespace
