/*
 * Drives the static MenuPerson calls against a real event-human task and reads the results from
 * that task: start parameters, queued orders, descriptor and person state. The order matters,
 * since each step builds on the person shown before it.
 */
#include "standard/menu/system/MenuPerson.h"

#include <gtest/gtest.h>

#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"

namespace {

TEST(MenuPerson, ShowsOnePersonOnSlotTwoAndStopsOnlyAPlayingMotion) {
    // Without the task nothing happens and the queries answer true.
    EXPECT_TRUE(MenuPerson::IsReady());
    EXPECT_TRUE(MenuPerson::IsFadeDone());
    // The two queries above need to run before this set-up, while no task exists.
    FreshPlatform("4");
    RunInApp([](AppSystem& app) {
        auto* t = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        ASSERT_NE(t, nullptr);
        MenuPerson::Show(1234);
        EXPECT_EQ(t->GetMode(), 0);
        EXPECT_EQ(t->GetStartParams(0).firstMotion, 2);
        EXPECT_EQ(t->GetStartParams(0).facing, 1);
        // Show starts the person hidden; SetParam(0) below clears the flag.
        EXPECT_EQ(t->GetStartParams(0).hidden, 1);
        EXPECT_FALSE(MenuPerson::IsReady());
        MenuPerson::SetParam(0);
        EXPECT_EQ(t->GetStartParams(0).hidden, 0);
        // Stop without play sends nothing.
        MenuPerson::StopMotion();
        EXPECT_EQ(t->QueuedCount(0), 0);
        MenuPerson::PlayMotion();
        MenuPerson::StopMotion();
        // One order for the play and one for the stop. No frame has run yet, so both are still
        // queued, though the motion already counts as stopped.
        EXPECT_EQ(t->QueuedCount(0), 2);
        EXPECT_FALSE(MenuPerson::IsMotionPlaying());
        // The person loads through its states over some frames.
        for (int n = 0; n < 200 && !MenuPerson::IsReady(); ++n) {
            app.Frame();
        }
        EXPECT_TRUE(MenuPerson::IsReady());
        const EventHumanDescriptor& d = t->Person(0).Descriptor();
        EXPECT_EQ(d.kind, 2);
        EXPECT_EQ(d.id, 1234);
        EXPECT_EQ(d.variant, 1);
        MenuPerson::FadeOut();
        EXPECT_FALSE(MenuPerson::IsFadeDone());
        MenuPerson::Release();
        EXPECT_EQ(t->GetPersonState(0), TaskEventHuman::kNone);
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
