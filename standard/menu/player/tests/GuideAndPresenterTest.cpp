/*
 * Checks the guide lookup tables against sample values and drives the award presenter on a real
 * task. The presenter functions take no task argument, yet every step is read back from the task
 * created under 4 and 0, so it has to exist before the first presenter call and is deleted last.
 * The calls form one sequence of setup, fade in, play, stop and release, and later checks build on
 * earlier steps.
 */
#include <gtest/gtest.h>

#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/AwardPresenter.h"
#include "standard/menu/player/GuideTables.h"

namespace {

TEST(GuideTables, PartsButtonsAndItemsOfTheListGuides) {
    struct Case {
        int32_t guide;
        bool alone;
        int32_t part;
    };
    // Guides 1 and 6 together use parts 1 and 12, guide 1 alone part 9; -1 gives -1.
    const Case parts[] = {{1, false, 1},  {6, false, 12}, {1, true, 9},
                          {6, true, 12},  {16, true, 22}, {16, false, 7},
                          {18, false, 5}, {-1, true, -1}, {-1, false, -1}};
    // The flag changes the part for some guides only: 16 goes from part 7 to 22 when alone, while
    // 6 keeps part 12.
    for (const Case& c : parts) {
        EXPECT_EQ(GuidePart(c.guide, c.alone), c.part) << c.guide << " alone " << c.alone;
    }
    // Triangle (3) for 0, 1, 2, 3, 8, 10, 13, 18, 19; square (2) for the others.
    for (int32_t g = 0; g < 20; ++g) {
        const bool triangle = g <= 3 || g == 8 || g == 10 || g == 13 || g == 18 || g == 19;
        EXPECT_EQ(GuideButton(g), triangle ? 3 : 2) << g;
    }
    EXPECT_EQ(GuidePartItem(0), 0);
    EXPECT_EQ(GuidePartItem(9), 18);
    EXPECT_EQ(GuidePartItem(12), 27);
    EXPECT_EQ(GuidePartItem(26), 78);
    EXPECT_EQ(GuideLabelItem(7), 2);
    EXPECT_EQ(GuideLabelItem(8), 3);
    EXPECT_EQ(GuideLabelItem(26), 3);
}

TEST(AwardPresenter, SetUpsAndOneStopPerStartedMotion) {
    FreshPlatform("4");
    RunInApp([](AppSystem&) {
        auto* t = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        ASSERT_NE(t, nullptr);
        PresenterSetup(5, 6);
        EXPECT_EQ(t->GetMode(), 0);
        EXPECT_EQ(t->GetStartParams(0).firstMotion, 2);
        EXPECT_EQ(t->GetStartParams(0).hidden, 1);
        PresenterSetPersonKind(4);
        PresenterSetupKind(7);
        EXPECT_EQ(t->GetMode(), 3);
        EXPECT_EQ(t->GetStartParams(0).firstMotion, 7);
        PresenterFadeIn();
        EXPECT_EQ(t->GetStartParams(0).hidden, 0);
        const int32_t queued = t->QueuedCount(0);
        // Without a started motion no stop; stopping twice issues one.
        PresenterStopMotion();
        EXPECT_EQ(t->QueuedCount(0), queued);
        PresenterPlayMotion();
        PresenterStopMotion();
        PresenterStopMotion();
        // Playing queues one command and the first stop another; the second stop finds no started
        // motion and adds nothing, hence 2.
        EXPECT_EQ(t->QueuedCount(0), queued + 2);
        PresenterRelease();
        EXPECT_EQ(t->GetPersonState(0), TaskEventHuman::kNone);
        // Being ready does not depend on a person being present, since the release has just
        // removed him.
        EXPECT_TRUE(PresenterIsReady());
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
