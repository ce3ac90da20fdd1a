#include "standard/menu/system/MenuCtrl_SaveLoad.h"

#include "standard/menu/system/tests/SaveMenuTestSupport.h"
// (kept apart)
#include <vector>

#include "standard/sim/sim_state.h"

namespace {

using savemenu::StickTest;

class MenuCtrlSaveLoadTest : public StickTest {
  protected:
    MenuCtrl_SaveLoad* Make(int32_t mode, int32_t kind, void* data) {
        HeapScope scope(MemRootHeap(kHeapMode));
        auto* ctrl = new MenuCtrl_SaveLoad(nullptr, MemRootHeap(kHeapMode));
        ctrl->Init();
        ctrl->SetRequest({mode, kind, data});
        return ctrl;
    }
    static void Drop(MenuCtrl_SaveLoad* ctrl) {
        HeapScope scope(MemRootHeap(kHeapMode));
        MenuCtrl::Destroy(ctrl);
    }
    static TaskSaveLoad* Task() { return static_cast<TaskSaveLoad*>(TaskRow(9)); }
    // Frames until the list is ready (or the run ends); -1 after 600.
    static int UntilListed(MenuCtrl_SaveLoad& ctrl) {
        for (int n = 0; n < 600; ++n) {
            if (ctrl.IsListReady() || Task()->IsFinished()) {
                return n;
            }
            TaskFrame();
        }
        return -1;
    }
};

// Before the task is started every query answers 0 or null and no command reaches a task,
// whatever the request; the mode is not even stored.
TEST_F(MenuCtrlSaveLoadTest, BeforeTheTaskStartsNothingIsAskedOrTold) {
    struct Case {
        int32_t mode, kind;
    };
    const Case cases[] = {{1, 2}, {0, 3}, {2, 5}, {1, 4}, {1, 1}};
    for (const Case& c : cases) {
        MenuCtrl_SaveLoad* ctrl = Make(c.mode, c.kind, &sim_state());
        EXPECT_FALSE(ctrl->IsListReady());
        EXPECT_EQ(ctrl->GetReadData(), nullptr);
        EXPECT_FALSE(ctrl->HasError());
        EXPECT_FALSE(ctrl->HasReportedError());
        EXPECT_FALSE(ctrl->IsFreeingSpace());
        EXPECT_FALSE(ctrl->IsWaiting());
        ctrl->SetMode(2);
        ctrl->SelectSlot(3);
        ctrl->SetStrictRead();
        ctrl->FinishTask();
        EXPECT_EQ(ctrl->GetMode(), c.mode);
        EXPECT_EQ(TaskRow(9), nullptr);
        EXPECT_FALSE(ctrl->IsTaskStarted());
        // Ready at once (nothing to wait for), then between states 0 and 1 with nothing next.
        EXPECT_EQ(ctrl->Update(), 1);
        ctrl->Start();
        EXPECT_EQ(ctrl->Update(), 2);
        EXPECT_EQ(ctrl->GetState(), 0);
        Drop(ctrl);
    }
}

TEST_F(MenuCtrlSaveLoadTest, AModeOutsideTheRangeBecomesWrite) {
    RunGuest([&] {
        MenuCtrl_SaveLoad* ctrl = Make(1, 2, &sim_state());
        ASSERT_TRUE(ctrl->StartTask());
        const struct {
            int32_t given, kept;
        } cases[] = {{7, 0}, {-1, 0}, {4, 0}, {1, 1}, {2, 2}, {3, 3}};
        for (const auto& c : cases) {
            ctrl->SetMode(c.given);
            EXPECT_EQ(ctrl->GetMode(), c.kept) << c.given;
        }
        Drop(ctrl);
        EXPECT_EQ(TaskRow(9), nullptr);  // released with the controller
    });
}

// The icon and picture reach the task only when both are there with positive sizes; a
// partial set is kept and never handed on, even when the list becomes ready.
TEST_F(MenuCtrlSaveLoadTest, IconDataReachesTheTaskOnlyWhenComplete) {
    static const uint8_t icon[16] = {1};
    static const uint8_t picture[16] = {2};
    struct Case {
        const void* icon;
        const void* picture;
        int32_t iconSize, pictureSize;
        bool passed;
    };
    const Case cases[] = {
        {icon, picture, 16, 16, true},  {nullptr, picture, 16, 16, false},
        {icon, nullptr, 16, 16, false}, {icon, picture, 0, 16, false},
        {icon, picture, 16, 0, false},
    };
    RunGuest([&] {
        for (const Case& c : cases) {
            MenuCtrl_SaveLoad* ctrl = Make(1, 2, &sim_state());
            ctrl->SetIconData(c.icon, c.picture, c.iconSize, c.pictureSize);
            ASSERT_TRUE(ctrl->StartTask());
            TaskFrame();  // the task's Init makes its dialog screen
            ASSERT_NE(Task()->GetScreen(), nullptr);
            EXPECT_EQ(Task()->GetScreen()->GetIcon(), nullptr);
            ASSERT_GE(UntilListed(*ctrl), 0);
            EXPECT_EQ(Task()->GetScreen()->GetIcon() == icon, c.passed);
            Drop(ctrl);
        }
    });
}

// After FinishTask the controller answers 2 while the task still runs and 3 once the task
// itself reports finished; the read image is there while the list waits for a choice.
TEST_F(MenuCtrlSaveLoadTest, AfterFinishItAnswersTwoUntilTheTaskHasFinished) {
    RunGuest([&] {
        MenuCtrl_SaveLoad* ctrl = Make(1, 2, &sim_state());
        ASSERT_TRUE(ctrl->StartTask());
        EXPECT_EQ(ctrl->Update(), 1);
        ctrl->Start();
        ASSERT_GE(UntilListed(*ctrl), 0);
        EXPECT_TRUE(ctrl->IsListReady());
        EXPECT_TRUE(ctrl->IsWaiting());
        EXPECT_NE(ctrl->GetReadData(), nullptr);
        EXPECT_FALSE(ctrl->HasError());
        ctrl->FinishTask();
        EXPECT_TRUE(Task()->IsFinished());
        // The task is given a new run before the controller sees it finished.
        Task()->Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, &sim_state(), false);
        std::vector<int32_t> answers;
        for (int i = 0; i < 4; ++i) {
            answers.push_back(ctrl->Update());
        }
        EXPECT_EQ(answers, (std::vector<int32_t>{2, 2, 2, 2}));
        EXPECT_EQ(ctrl->IsIdle(), 0);
        Task()->Cancel();
        EXPECT_EQ(ctrl->Update(), 2);  // state 2 sees the task finished: state 4
        EXPECT_EQ(ctrl->IsIdle(), 1);
        EXPECT_EQ(ctrl->Update(), 3);
        // Opened again from its final state it passes through state 1 to 2.
        ctrl->Open();
        EXPECT_EQ(ctrl->GetState(), 1);
        Drop(ctrl);
    });
}

// A restart deletes the task and starts a new one that reads the list again.
TEST_F(MenuCtrlSaveLoadTest, RestartReadsTheListWithANewTask) {
    RunGuest([&] {
        MenuCtrl_SaveLoad* ctrl = Make(1, 2, &sim_state());
        ASSERT_TRUE(ctrl->StartTask());
        ASSERT_GE(UntilListed(*ctrl), 0);
        ctrl->SetMode(0);
        ctrl->RestartTask();
        EXPECT_EQ(ctrl->GetState(), 0);
        EXPECT_FALSE(ctrl->IsListReady());  // the new run lists first
        ASSERT_GE(UntilListed(*ctrl), 0);
        EXPECT_TRUE(ctrl->IsListReady());
        Drop(ctrl);
    });
}

}  // namespace
