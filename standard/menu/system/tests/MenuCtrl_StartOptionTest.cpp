/*
 * Runs the start-option step inside the app with scripted buttons and checks how its four rows
 * reach the season's options. Run() sets the options, pushes the step and waits until it takes
 * input; the test body then alternates Press(), which plays timed buttons, with Until(), which
 * steps frames up to a limit. Edits stay on the screen until OK is decided, which writes the
 * options and OptionPreset and brings up the confirmation. Values() reads in row order and
 * Options() in option order, and the two orders differ.
 */
#include "standard/menu/system/MenuCtrl_StartOption.h"

#include <gtest/gtest.h>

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
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/StartOptionScreen.h"
#include "standard/menu/system/tests/ClubEventRecorder.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using Ctrl = MenuCtrl_StartOption;

// A preset word no screen writes, set before each run.
constexpr int32_t kUnwritten = -1;

// The pointers below are set by Run() and belong to its current app run, so the helpers that use
// them may be called from the body alone.
class StartOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (int32_t id : {249, 260}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
        }
        // The common pack with the message window's layouts, loaded as the start mission does.
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            // The sample set holds other files too; pack 155 is the one Run() loads.
            if (id == 155) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 398, stdfix::startInformationTable()));
    }
    void TearDown() override { ClearMenuControllers(); }
    // Options 0..3 as the season holds them before the step starts.
    void Run(const std::vector<int32_t>& options, const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            for (int32_t i = 0; i < 4; ++i) {
                // Indexes four entries without a check, so callers must pass at least four. They
                // have to be set before the step is created, since the rows take their starting
                // values from them.
                sim_option_set(i, options[static_cast<size_t>(i)]);
            }
            // Lets a test tell "not written yet" from the 2 that deciding OK stores.
            OptionPreset = kUnwritten;
            app.Frame();
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            ASSERT_NE(common, nullptr);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu_, nullptr);
            const int32_t slot = menu_->OpenMenuSlot("START_OPTION", 0x40000, 16);
            MenuSlot* s = menu_->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            ctrl_ = MenuCtrl::Create<Ctrl>(menu_, &s->heap);
            ASSERT_NE(ctrl_, nullptr);
            ASSERT_TRUE(menu_->PushScreen(ctrl_, 5, 0, slot));
            menu_->CommitTransition();
            // Both conditions are needed: the controller must be in state 2 and its screen at
            // status 3 before the first press is sent.
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2 && Status() == 3; }));
            body();
            // A failed ASSERT in the body returns from the body alone, so the pack is still
            // released here.
            FileRelease(common);
        });
    }
    StartOptionScreen* Screen() const {
        return static_cast<StartOptionScreen*>(ctrl_->GetScreen(ctrl_->OptionScreenHandle()));
    }
    // Gives -1 while there is no screen, so it can be polled from the first frame on.
    int32_t Status() const { return Screen() != nullptr ? Screen()->GetStatus() : -1; }
    int32_t PromptStatus() const {
        MenuScreen* p = ctrl_->GetScreen(ctrl_->PromptHandle());
        // A hidden prompt counts as absent. Otherwise a status left from an earlier showing could
        // end a wait for 3 too soon.
        return (p == nullptr || p->TestFlags(MenuScreen::kFlagHidden)) ? -1 : p->GetStatus();
    }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> v;
        for (int32_t r = 0; r < 4; ++r) {
            v.push_back(Screen()->GetValue(r));
        }
        return v;
    }
    static std::vector<int32_t> Options() {
        // Rows 0 to 3 map to options 0, 3, 1 and 2, so rows {1, 1, 1, 0} read back here as {1, 1,
        // 0, 1}.
        return {sim_option_get(0), sim_option_get(1), sim_option_get(2), sim_option_get(3)};
    }
    bool Until(const std::function<bool()>& done, int max = 300) {
        for (int n = 0; n < max && !done(); ++n) {
            app_->Frame();
        }
        // Evaluates the condition once more after the loop, so it must give the same answer when
        // called again.
        return done();
    }
    // Each button pressed for two frames, ten frames apart; the guide after each press.
    std::vector<int32_t> Press(const std::vector<std::string>& buttons) {
        // Script times are absolute vblank counts, so each call builds its script from the current
        // count. At count 100 the first button is down at 102 and up at 104, its guide is read at
        // 112, and the second button goes down at 112.
        uint64_t at = host::vblankCount() + 2;
        std::string script;
        std::vector<uint64_t> ends;
        for (const std::string& b : buttons) {
            script += std::to_string(at) + " " + b + "\n" + std::to_string(at + 2) + " -\n";
            at += 10;
            ends.push_back(at);
        }
        host::PadScript pad;
        std::string error;
        EXPECT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        std::vector<int32_t> guides;
        for (uint64_t end : ends) {
            // Waits by vblank count and not by number of frames, because the script is timed in
            // vblanks.
            while (host::vblankCount() < end) {
                app_->Frame();
            }
            guides.push_back(ctrl_->GuideMessage());
        }
        return guides;
    }

    AppSystem* app_ = nullptr;
    TaskMenu* menu_ = nullptr;
    Ctrl* ctrl_ = nullptr;
};

TEST_F(StartOptions, RowsEditWithinTwoValuesAndOkWritesThemIntoTheirOptions) {
    Run({0, 0, 0, 0}, [&] {
        EXPECT_EQ(Values(), (std::vector<int32_t>{0, 0, 0, 0}));
        // The guide number follows the cursor: 4010 plus the row, with OK as row 4 giving 4014.
        // The lists of guides below therefore trace the cursor press by press.
        EXPECT_EQ(ctrl_->GuideMessage(), 4010);
        // Row 0 up, row 1 up, row 2 up twice (stays 1), row 3 down (stays 0).
        const std::vector<int32_t> guides =
            Press({"RIGHT", "DOWN", "RIGHT", "DOWN", "RIGHT", "RIGHT", "DOWN", "LEFT"});
        EXPECT_EQ(guides, (std::vector<int32_t>{4010, 4011, 4011, 4012, 4012, 4012, 4013, 4013}));
        EXPECT_EQ(Values(), (std::vector<int32_t>{1, 1, 1, 0}));
        // The rows have changed on the screen but the season's options have not; that takes a
        // decision on OK.
        EXPECT_EQ(Options(), (std::vector<int32_t>{0, 0, 0, 0}));
        // Enter on a row only moves to OK.
        EXPECT_EQ(Press({"CIRCLE"}), (std::vector<int32_t>{4014}));
        EXPECT_EQ(Screen()->GetCursor(), 4);
        EXPECT_EQ(Options(), (std::vector<int32_t>{0, 0, 0, 0}));
        EXPECT_EQ(OptionPreset, kUnwritten);
        // Down stops at OK.
        Press({"DOWN", "CIRCLE"});
        // Rows 0..3 go to options 0, 3, 1, 2.
        EXPECT_EQ(Options(), (std::vector<int32_t>{1, 1, 0, 1}));
        EXPECT_EQ(OptionPreset, 2);
        // The confirmation follows with the options' input off.
        ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
        EXPECT_EQ(ctrl_->GetState(), 4);
        EXPECT_TRUE(Screen()->TestFlags(MenuScreen::kFlagInputOff));
        EXPECT_EQ(Status(), 4);
    });
}

TEST_F(StartOptions, NoKeepsTheValuesAndYesHandsOverToTheClubSetUpEvent) {
    RecordClubEvents();
    std::vector<int32_t>& variants = ClubEventsMade();
    Run({0, 0, 0, 0}, [&] {
        // Right sets row 0 to 1, the first enter moves to OK and the second decides it.
        Press({"RIGHT", "CIRCLE", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
        // No: back to the options, the values kept and the options already written.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2 && Status() == 3; }));
        EXPECT_EQ(Values(), (std::vector<int32_t>{1, 0, 0, 0}));
        EXPECT_EQ(Options(), (std::vector<int32_t>{1, 0, 0, 0}));
        EXPECT_TRUE(variants.empty());
        // The cursor stayed on OK: enter confirms again, yes leaves.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
        Press({"CIRCLE"});
        // variants refers to the recorder's own list, so it fills while the frames run.
        ASSERT_TRUE(Until([&] { return !variants.empty(); }));
        const MenuStackEntry* top = nullptr;
        ASSERT_TRUE(Until([&] {
            // Committed: the new entry took the replaced one's place.
            top = menu_->Entry(menu_->Top());
            // The top index is 0 both before and after the change, so the controller is what shows
            // that the entry was replaced. ctrl_ is compared here as an address and not used as an
            // object.
            return menu_->Top() == 0 && top != nullptr && top->controller != ctrl_;
        }));
        // A new club: the event leading to the club editor replaced the step.
        EXPECT_EQ(menu_->Top(), 0);
        EXPECT_STREQ(menu_->GetMenuSlot(top->slot)->name, "EVENT_CLIB_EDIT");
    });
    // Comparing the whole list also proves that the event was made once, although the confirmation
    // was shown twice.
    EXPECT_EQ(variants, (std::vector<int32_t>{static_cast<int32_t>(ClubEventNext::kClubEdit)}));
}

TEST_F(StartOptions, CancelMovesToOkWithoutWritingAndTheRowsStartFromTheOptions) {
    // Options 0..3 = 1, 1, 0, 0: rows (options 0, 3, 1, 2) = 1, 0, 1, 0.
    Run({1, 1, 0, 0}, [&] {
        EXPECT_EQ(Values(), (std::vector<int32_t>{1, 0, 1, 0}));
        // Row 0 up stays 1; row 1 down stays 0; row 1 up.
        Press({"RIGHT", "DOWN", "LEFT", "RIGHT"});
        EXPECT_EQ(Values(), (std::vector<int32_t>{1, 1, 1, 0}));
        // Cancel acts like enter on a row: it moves to OK and leaves the step open, with the
        // edited rows kept and nothing written.
        EXPECT_EQ(Press({"CROSS"}), (std::vector<int32_t>{4014}));
        EXPECT_EQ(ctrl_->GetState(), 2);
        EXPECT_EQ(Status(), 3);
        EXPECT_EQ(Screen()->GetCursor(), 4);
        EXPECT_EQ(Values(), (std::vector<int32_t>{1, 1, 1, 0}));
        EXPECT_EQ(Options(), (std::vector<int32_t>{1, 1, 0, 0}));
        EXPECT_EQ(OptionPreset, kUnwritten);
        // Up from OK to rows 3 and 2, row 2 down, back to OK, which writes them.
        EXPECT_EQ(Press({"UP", "UP", "LEFT", "DOWN", "DOWN", "CIRCLE"}),
                  (std::vector<int32_t>{4013, 4012, 4012, 4013, 4014, 4014}));
        // Row 2 went back to 0, leaving rows {1, 1, 0, 0}. Row 1 goes to option 3 and row 2 to
        // option 1, which gives {1, 0, 0, 1}.
        EXPECT_EQ(Options(), (std::vector<int32_t>{1, 0, 0, 1}));
        EXPECT_EQ(OptionPreset, 2);
    });
}

}  // namespace
