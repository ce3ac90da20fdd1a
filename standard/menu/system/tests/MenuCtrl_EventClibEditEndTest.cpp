/*
 * Checks where the event after the club editor leads, and how the set-up menu and the editor reach
 * it. Most next steps are registered as recorders that write their class name to gMade and then
 * stay on top, so a test waits for a slot name and compares the class. The new-game hooks feed in
 * the club's state and collect the funds. Run pushes an event directly, while the last two tests
 * start from the real menu or editor and press buttons.
 */
#include "standard/menu/system/MenuCtrl_EventClibEditEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/MenuCtrl_ClubEdit.h"
#include "standard/menu/system/MenuCtrl_ClubSetupMenu.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

bool gExisting = false;
bool gSeen = false;
// Kept apart from gMissionFunds because the event has to report a new club's amount through both
// hooks.
std::vector<int32_t> gSetupFunds;
std::vector<int32_t> gMissionFunds;
// The class of the recorder made last; empty while none has been made.
std::string gMade;

// A step that stays on top once made, recording its class.
template <const char* Name>
void RegisterStep() {
    // The name is a template argument, so each instantiation has a maker of its own and the lambda
    // needs no capture.
    RegisterMenuController(
        Name,
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            gMade = Name;
            return new MenuCtrl(owner, heap);
        },
        nullptr);
}

// These are named arrays because a string literal cannot be a template argument.
constexpr char kTeamSelect[] = "MenuCtrl_TeamSelect";
constexpr char kStartManager[] = "MenuCtrl_StartManager";
constexpr char kStartPlayer[] = "MenuCtrl_StartPlayer";
constexpr char kSetupMenu[] = "MenuCtrl_ClubSetupMenu";
constexpr char kRival[] = "MenuCtrl_StartRival";
constexpr char kStartOption[] = "MenuCtrl_StartOption";
constexpr char kClubEdit[] = "MenuCtrl_ClubEdit";
constexpr char kClubReEdit[] = "MenuCtrl_ClubReEdit";

class ClubEvent : public AppMenuTest {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (int32_t id : {157, 260}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 417, stdfix::clubEditTextPack()));
        RegisterSystemMenuControllers();
        // The recorders must follow the program's registration, since they take over names it may
        // already have registered. The two club editors and the set-up menu are left alone here;
        // tests that want them recorded do it themselves.
        RegisterStep<kTeamSelect>();
        RegisterStep<kStartManager>();
        RegisterStep<kStartPlayer>();
        RegisterStep<kRival>();
        RegisterStep<kStartOption>();
        gExisting = false;
        gSeen = false;
        gSetupFunds.clear();
        gMissionFunds.clear();
        gMade.clear();
        NewGameStepHooks hooks;
        // Both state hooks read their global at call time, so a test can choose the state after
        // SetUp.
        hooks.existingClub = [] { return gExisting; };
        hooks.setupMenuSeen = [] { return gSeen; };
        hooks.setSetupFunds = [](int32_t f) { gSetupFunds.push_back(f); };
        hooks.setMissionFunds = [](int32_t f) { gMissionFunds.push_back(f); };
        SetNewGameStepHooks(hooks);
    }
    void TearDown() override {
        SetNewGameStepHooks({});
        ClearMenuControllers();
    }
    // The event of `className` with the variant block pushed on a fresh menu task.
    void Run(const char* className, int32_t variant, const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu_, nullptr);
            // The slot comes first because the controller is made on the slot's heap and then
            // pushed with the slot's number.
            const int32_t slot = menu_->OpenMenuSlot("EVENT_CLIB_EDIT_END", 0x100000, 16);
            MenuSlot* s = menu_->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            // The variant travels as a block of one 32-bit word, the form in which the event
            // receives its set-up data.
            MenuCtrl* ctrl = CreateMenuCtrl(className, menu_, &variant, sizeof variant, &s->heap);
            ASSERT_NE(ctrl, nullptr);
            ASSERT_TRUE(menu_->PushScreen(ctrl, 5, 0, slot));
            // No frame runs between this and the body, so a body can still install hooks before
            // the event is updated, and has to do its own waiting.
            menu_->CommitTransition();
            body();
        });
    }
    // Asks the task manager by id and leaves menu_ alone, as nothing here resets that pointer when
    // the task ends.
    bool MenuGone() const { return gTaskManager->GetTask(1) == nullptr; }
    std::string TopSlot() const {
        if (MenuGone()) {
            // Tells an ended menu task apart from a living one without a top entry, which gives an
            // empty name.
            return "(none)";
        }
        const MenuStackEntry* e = menu_->Entry(menu_->Top());
        const MenuSlot* s = e != nullptr ? menu_->GetMenuSlot(e->slot) : nullptr;
        return s != nullptr ? std::string(s->name) : std::string();
    }
};

// One route out of the event: the variant and club state going in, the slot and class expected on
// top. The cases all leave seen false; the return to the set-up menu has its own test.
struct NextCase {
    ClubEventNext next;
    bool existing;
    bool seen;
    const char* slot;  // slot names keep 15 characters
    const char* made;
};

// The variant alone does not settle the class. After the editor, an existing club goes to
// kStartPlayer and a new one to kStartManager.
TEST_F(ClubEvent, EachVariantReplacesTheEventWithItsNextStep) {
    const NextCase cases[] = {
        {ClubEventNext::kTeamSelect, true, false, "TEAMSELECT", kTeamSelect},
        {ClubEventNext::kManager, true, false, "STARTMANAGER", kStartManager},
        {ClubEventNext::kRival, false, false, "STARTRIVAL", kRival},
        {ClubEventNext::kClubEdit, false, false, "CLUB_EDIT", kClubEdit},
        // A club taken over is edited by the re-edit step.
        {ClubEventNext::kClubEdit, true, false, "CLUB_EDIT", kClubReEdit},
        {ClubEventNext::kAfterClubEdit, true, false, "STARTPLAYER", kStartPlayer},
        {ClubEventNext::kAfterClubEdit, false, false, "STARTMANAGER", kStartManager},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.slot);
        // Clears the last case's gMade, which would otherwise satisfy the check too early, and
        // resets the state, so the case's values are set afterwards.
        TearDown();
        SetUp();
        // SetUp has just put the program's own editors back, so their recorders are needed again
        // in every pass.
        RegisterStep<kClubEdit>();
        RegisterStep<kClubReEdit>();
        gExisting = c.existing;
        gSeen = c.seen;
        Run("MenuCtrl_EventClibEditEnd", static_cast<int32_t>(c.next), [&] {
            ASSERT_TRUE(Until([&] { return TopSlot() == c.slot; }));
            EXPECT_EQ(gMade, c.made);
            EXPECT_EQ(menu_->Top(), 0);  // replaced, not covered
        });
    }
}

TEST_F(ClubEvent, TheFirstEventLeadsToTheStartOptions) {
    Run("MenuCtrl_EventClibEditEndOption", 0, [&] {
        ASSERT_TRUE(Until([&] { return TopSlot() == "START_OPTION"; }));
        EXPECT_EQ(gMade, kStartOption);
    });
}

// The funds hooks are called only for a new club, but the bar is unhidden in both cases.
TEST_F(ClubEvent, AfterTheClubEditorTheTopBarShowsAndANewClubGets15000) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        TearDown();
        SetUp();
        gExisting = existing;
        Run("MenuCtrl_EventClibEditEnd", static_cast<int32_t>(ClubEventNext::kAfterClubEdit), [&] {
            // The resident top bar, hidden as the club editor leaves it.
            static TopBar* shown;
            const int32_t id = menu_->AddNode<TopBar>(MemRootHeap(kHeapInstance));
            // Static so that the hook below can return it without a capture; it is assigned again
            // in each pass.
            shown = static_cast<TopBar*>(menu_->FindNode(id));
            ASSERT_NE(shown, nullptr);
            shown->SetFlags(MenuScreen::kFlagHidden);
            // Starts from a copy of the current hooks, so only the top bar's entry changes. It
            // must be installed before the event's first update, which is why no frame has run
            // yet.
            MenuCtrlTaskHooks hooks = MenuCtrlGetTaskHooks();
            hooks.residentTopBar = [] { return shown; };
            MenuCtrlSetTaskHooks(hooks);
            // Once the next step has been made, the event has finished with the funds and the bar.
            ASSERT_TRUE(Until([&] { return !gMade.empty(); }));
            const std::vector<int32_t> funds =
                existing ? std::vector<int32_t>{} : std::vector<int32_t>{15000};
            EXPECT_EQ(gSetupFunds, funds);
            EXPECT_EQ(gMissionFunds, funds);
            // Shown either way: the staff steps count their payments on it.
            EXPECT_EQ(shown->TestFlags(MenuScreen::kFlagHidden), 0);
            if (!existing) {
                EXPECT_EQ(shown->GetTargetFunds(), 15000);
            }
            // The bar belongs to this pass's menu task, so the hook must not go on returning it
            // after the body ends.
            hooks.residentTopBar = nullptr;
            MenuCtrlSetTaskHooks(hooks);
        });
    }
}

TEST_F(ClubEvent, TheEditorOpenedFromTheSetupMenuReturnsToIt) {
    // Replaces the real menu by a recorder, so the test ends with the menu being made and needs
    // none of its screens. Its slot is named CLUB_RECORD, unlike its class.
    RegisterStep<kSetupMenu>();
    gSeen = true;
    Run("MenuCtrl_EventClibEditEnd", static_cast<int32_t>(ClubEventNext::kSetupMenuAgain), [&] {
        ASSERT_TRUE(Until([&] { return TopSlot() == "CLUB_RECORD"; }));
        EXPECT_EQ(gMade, kSetupMenu);
    });
}

// Here the menu and the event are both the real classes; only the steps that could follow are
// recorders.
TEST_F(ClubEvent, TheSetupMenusLastEntryEndsTheSetup) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        MenuCtrl_ClubSetupMenu* menu = nullptr;
        PushMenu<MenuCtrl_ClubSetupMenu>(menu, "CLUB_RECORD", 0x100000, 5);
        ASSERT_TRUE(Until([&] { return menu->GetStep() == 4; }));
        Press({"RIGHT", "RIGHT", "RIGHT", "RIGHT"});
        // 2604 is the help of entry 4, so the cursor has reached the last entry before CIRCLE is
        // pressed.
        ASSERT_TRUE(Until([&] { return menu->HelpMessage() == 2604; }));
        Press({"CIRCLE"}, [&] { return MenuGone(); });
        // The event opens nothing: the menu task ends, and with it the set-up.
        EXPECT_TRUE(Until([&] { return MenuGone(); }));
        // An empty name shows that the set-up ended without any recorded step being made on the
        // way.
        EXPECT_TRUE(gMade.empty());
    });
}

// The editor's least form: its confirmation, then the event after the editor.
TEST_F(ClubEvent, TheClubEditorConfirmsAndLeadsOnThroughTheEvent) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        MenuCtrl_ClubEdit* edit = nullptr;
        PushMenu<MenuCtrl_ClubEdit>(edit, "CLUB_EDIT", 0x200000, 5);
        // Looks the screen up on every call because the prompt closes and opens again during the
        // test; -1 means there is none at the moment.
        auto promptStatus = [&] {
            MenuScreen* s = edit->GetScreen(edit->PromptHandle());
            return s != nullptr ? s->GetStatus() : -1;
        };
        // State 13 with the prompt at status 3 is the point where an answer is accepted.
        ASSERT_TRUE(Until([&] { return edit->GetState() == 13 && promptStatus() == 3; }));
        // No asks again; yes leads on.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return edit->GetState() == 13 && promptStatus() == 3; }));
        // Answering no must not have started the next step.
        EXPECT_TRUE(gMade.empty());
        // The prompt opens again on yes.
        Press({"CIRCLE"}, [&] { return !gMade.empty(); });
        ASSERT_TRUE(Until([&] { return TopSlot() == "STARTMANAGER"; }));
        // gExisting is still false, so this is the new club's route: the manager step, with 15000
        // paid once.
        EXPECT_EQ(gMade, kStartManager);
        EXPECT_EQ(gMissionFunds, std::vector<int32_t>{15000});
    });
}

}  // namespace
