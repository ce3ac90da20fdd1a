#include "standard/menu/player/StepTabScreen.h"

#include <gtest/gtest.h>

#include <functional>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/StepTabFixtures.h"

namespace {

class StepTabs : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        ASSERT_TRUE(
            stdfix::writeDiscFileById((AppRoot() / "disc").string(), 162, stdfix::stepTabPack()));
        RegisterStepTabScreens();
    }
    void TearDown() override {
        TaskPanel::SetPanelMaker(nullptr, nullptr);
        TaskPanel::SetPanelStepHook(nullptr);
    }
    // The panel task with its panel of the variant, started.
    void Run(int32_t variant, const std::function<void(TaskPanel&, StepTabScreen&)>& body) {
        RunInApp([&](AppSystem& app) {
            app.Frame();
            auto* task = static_cast<TaskPanel*>(gTaskManager->CreateTask(13, 0, nullptr));
            ASSERT_NE(task, nullptr);
            task->CreatePanel(variant);
            auto* tabs = dynamic_cast<StepTabScreen*>(task->Panel());
            ASSERT_NE(tabs, nullptr);
            for (int n = 0; n < 60 && tabs->state != MenuScreen::kStarted; ++n) {
                app.Frame();
            }
            ASSERT_EQ(tabs->state, MenuScreen::kStarted);
            app_ = &app;
            body(*task, *tabs);
            gTaskManager->DeleteTask(13, 0);
            app.Frame();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
    AppSystem* app_ = nullptr;
};

// Each step in range takes a new highlight in its tab and empties the others; the step shown
// again changes nothing; a step below 0 fades the highlight out and then empties its tab.
TEST_F(StepTabs, SetStepMovesTheHighlightAndFadesItOut) {
    Run(0, [&](TaskPanel& task, StepTabScreen& tabs) {
        const struct {
            int32_t step;
            int32_t tab;  // the highlighted tab, -1 none
        } steps[] = {{0, 0}, {3, 3}, {4, 4}, {1, 1}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.step);
            task.SetStep(s.step);
            EXPECT_EQ(tabs.GetShownStep(), s.step);
            EXPECT_EQ(tabs.GetHighlightedTab(), s.tab);
            for (int32_t k = 0; k < 5; ++k) {
                EXPECT_EQ(tabs.TabAnimation(k), k == s.tab ? 0x10002 : -1) << k;
            }
            Frames(1);
        }
        // Past its 8 ticks the highlight idles; the same step again does not restart it.
        Frames(4);
        EXPECT_EQ(tabs.TabAnimation(1), 0x10001);
        DrawObjectQlvBase* shown = tabs.Highlight();
        task.SetStep(1);
        EXPECT_EQ(tabs.Highlight(), shown);
        EXPECT_EQ(tabs.TabAnimation(1), 0x10001);

        task.SetStep(-1);
        EXPECT_EQ(tabs.TabAnimation(1), 0x10003);
        Frames(5);
        EXPECT_EQ(tabs.TabAnimation(1), -1);
        EXPECT_EQ(tabs.Highlight(), nullptr);
        task.SetStep(-1);
        EXPECT_EQ(tabs.GetShownStep(), -1);
        EXPECT_EQ(tabs.TabAnimation(1), -1);
        // A tab the strip does not have is refused.
        task.SetStep(5);
        EXPECT_EQ(tabs.GetShownStep(), -1);
    });
}

// The three variants: 5 tabs with tints (77 at the start), 2 tabs with tints, 8 tabs.
TEST_F(StepTabs, VariantsHaveTheirTabs) {
    const struct {
        int32_t variant;
        int32_t lastTab;
    } variants[] = {{0, 4}, {1, 1}, {2, 7}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.variant);
        Run(v.variant, [&](TaskPanel& task, StepTabScreen& tabs) {
            float start[4];
            GetPaletteColor(start, 77);
            EXPECT_EQ(tabs.ColorA()[0], v.variant == 2 ? 0.0f : start[0]);
            task.SetStep(v.lastTab);
            EXPECT_EQ(tabs.TabAnimation(v.lastTab), 0x10002);
            task.SetStep(v.lastTab + 1);
            EXPECT_EQ(tabs.GetShownStep(), v.lastTab);
            task.SetColors(3, 10);
            float a[4];
            GetPaletteColor(a, 3);
            EXPECT_EQ(tabs.ColorA()[1], a[1]);
        });
        TearDown();
        SetUp();
    }
}

}  // namespace
