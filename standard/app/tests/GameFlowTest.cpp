#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "standard/app/MissionBase.h"
#include "standard/app/TaskBase.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_state.h"

namespace {

std::function<void(int)> gOnUpdate;  // task updates call this with their row
std::function<void(int)> gOnInit;    // and task inits

class LogTask : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override {
        EventLog().push_back("init " + std::to_string(row));
        if (gOnInit) {
            gOnInit(row);
        }
    }
    void Update() override {
        EventLog().push_back("update " + std::to_string(row));
        if (gOnUpdate) {
            gOnUpdate(row);
        }
    }
    void Term() override { EventLog().push_back("term " + std::to_string(row)); }
};

template <int K>
class LogMission : public MissionBase {
  public:
    void Init() override { EventLog().push_back("mission init " + std::to_string(K)); }
    void Term() override { EventLog().push_back("mission term " + std::to_string(K)); }
    void Update() override { EventLog().push_back("mission update " + std::to_string(K)); }
    void LateUpdate() override { EventLog().push_back("mission late " + std::to_string(K)); }
};

class GameFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int r = 1; r <= 21; ++r) {
            TaskManager::BindRow(r, &CreateRowTask<LogTask>);
        }
        MissionManager::BindKind(1, &CreateMission<LogMission<1>>);
        MissionManager::BindKind(2, &CreateMission<LogMission<2>>);
        MissionManager::BindKind(25, &CreateMission<LogMission<25>>);
        // An application run earlier in this process binds the trial installer to kind 26.
        MissionManager::BindKind(26, nullptr);
        gOnUpdate = nullptr;
        gOnInit = nullptr;
    }
    void TearDown() override {
        gOnUpdate = nullptr;
        for (int r = 1; r <= 21; ++r) {
            TaskManager::BindRow(r, nullptr);
        }
        MissionManager::BindKind(1, nullptr);
        MissionManager::BindKind(2, nullptr);
        MissionManager::BindKind(25, nullptr);
    }
    // The game flow's request step and mission switch.
    void FlowStep() {
        gGameFlowRequest->Step();
        gMissionManager->Update();
    }
    // The task manager's part of a frame.
    void TaskPass() {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
    }
    FrameManagers managers_;
};

TEST_F(GameFlow, InvalidRequestsAreDroppedAndKeepTheMission) {
    gGameFlowRequest->Request(3);
    FlowStep();
    const struct {
        int32_t request;
    } invalid[] = {{22}, {27}, {-2}, {26}};  // 26 has no class bound in this test
    for (const auto& c : invalid) {
        gGameFlowRequest->Request(c.request);
        FlowStep();
        EXPECT_EQ(gGameFlowRequest->pending, -1);
        ASSERT_NE(gMissionManager->GetCurrent(), nullptr);
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 2) << "request " << c.request;
    }
    gMissionManager->Request(18);  // kind 18 has no class
    FlowStep();
    EXPECT_EQ(gMissionManager->GetCurrent()->kind, 2);
    for (int r : {4, 18, 20}) {
        gGameFlowRequest->Request(r);
        FlowStep();
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 25);
    }
}

// A request the program cannot serve is said once, whichever way it comes.
TEST_F(GameFlow, ARequestWithoutAMissionClassIsLoggedOnce) {
    MissionManager::ResetDropNotes();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        gGameFlowRequest->Request(26);  // kind 26: no class bound in this test
        gGameFlowRequest->Step();
        gGameFlowRequest->Request(22);  // no mission kind at all
        gGameFlowRequest->Step();
        gMissionManager->Request(18);  // kind 18 never has a class
        gMissionManager->Update();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const char* const lines[] = {
        "flow: request 26 dropped: mission kind 26 has no class\n",
        "flow: request 22 dropped: no such request\n",
        "flow: mission kind 18 dropped: no class\n",
    };
    for (const char* line : lines) {
        const size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << line << " in " << err;
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << line;
    }
}

TEST_F(GameFlow, NewTaskIsInitialisedAndUpdatedInTheNextPass) {
    gOnUpdate = [](int row) {
        if (row == 1 && TaskRow(2) == nullptr) {
            gTaskManager->CreateTask(2, 0, TaskRow(1));
        }
    };
    gTaskManager->CreateTask(1, 0, nullptr);
    EventLog().clear();
    TaskPass();
    // Task 2 is created during this pass's update and is not run in it.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"init 1", "update 1"}));
    EventLog().clear();
    TaskPass();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"init 2", "update 1", "update 2"}));
    // The child goes with its parent, first.
    EventLog().clear();
    gTaskManager->DeleteTask(1, 0);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"term 2", "term 1"}));
    EXPECT_EQ(TaskRow(2), nullptr);
}

// Tasks created by an Init join the same pass, also when the creator is the last new task.
TEST_F(GameFlow, TasksCreatedByAnInitAreInitialisedInTheSamePass) {
    const struct {
        std::vector<int> created;  // rows created before the pass
        std::vector<std::string> log;
    } cases[] = {
        {{1}, {"init 1", "init 2", "init 3", "update 1", "update 2", "update 3"}},
        {{4, 1},
         {"init 4", "init 1", "init 2", "init 3", "update 4", "update 1", "update 2", "update 3"}},
    };
    for (const auto& c : cases) {
        // Row 1's Init creates row 2, whose Init creates row 3.
        gOnInit = [](int row) {
            if (row == 1 || row == 2) {
                gTaskManager->CreateTask(row + 1, 0, TaskRow(row));
            }
        };
        for (int r : c.created) {
            gTaskManager->CreateTask(r, 0, nullptr);
        }
        EventLog().clear();
        TaskPass();
        EXPECT_EQ(EventLog(), c.log);
        gOnInit = nullptr;
        for (int r = 1; r <= 4; ++r) {
            gTaskManager->DeleteTask(r, 0);
        }
    }
}

TEST_F(GameFlow, SelfDeletionDoesNotEndTheListWalk) {
    for (int r = 1; r <= 4; ++r) {
        gTaskManager->CreateTask(r, 0, nullptr);
    }
    TaskPass();
    // Row 2 deletes itself and its successor (row 3) in its update; row 4 still runs.
    gOnUpdate = [](int row) {
        if (row == 2) {
            TaskRow(2)->RequestDelete();
            gTaskManager->DeleteTask(3, 0);
        }
    };
    EventLog().clear();
    TaskPass();
    EXPECT_EQ(EventLog(),
              (std::vector<std::string>{"update 1", "update 2", "term 3", "update 4", "term 2"}));
    EXPECT_EQ(TaskRow(2), nullptr);
    EXPECT_EQ(TaskRow(3), nullptr);
    ASSERT_NE(TaskRow(4), nullptr);
    gOnUpdate = nullptr;
    EventLog().clear();
    TaskPass();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"update 1", "update 4"}));
}

TEST_F(GameFlow, RequestDeleteBeforeInitLeavesTheTaskAlive) {
    TaskBase* t = gTaskManager->CreateTask(5, 0, nullptr);
    t->RequestDelete();
    EventLog().clear();
    TaskPass();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"init 5", "update 5"}));
    EXPECT_EQ(TaskRow(5), t);
}

TEST_F(GameFlow, MasksAndRunModeSelectWhatRuns) {
    TaskBase* a = gTaskManager->CreateTask(1, 0, nullptr);
    TaskBase* b = gTaskManager->CreateTask(2, 0, nullptr);
    b->updateMask = 3;
    gTaskManager->SetPendingMode(1);
    EventLog().clear();
    TaskPass();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"init 1", "init 2", "update 2"}));
    EXPECT_EQ(a->timeScale, 1.0f);
    EXPECT_EQ(gTaskManager->GetFramesPerTick(), 2);
}

TEST(FlowNotices, LifetimeByPhaseAndCapacity) {
    flow_notice_reset();
    uint8_t rec[kFlowNoticeSize] = {1};
    flow_notice_add(rec);  // phase 0: lifetime 0
    flow_notice_phase2();
    rec[0] = 2;
    flow_notice_add(rec);  // lifetime 2
    uint8_t out[kFlowNotices * kFlowNoticeSize];
    int32_t count = 0;
    flow_notice_list(out, &count);
    EXPECT_EQ(count, 2);
    flow_notice_age();
    flow_notice_list(out, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(out[0], 2);
    flow_notice_age();
    flow_notice_list(out, &count);
    EXPECT_EQ(count, 0);
    for (int i = 0; i < 17; ++i) {
        rec[0] = static_cast<uint8_t>(i + 1);
        flow_notice_add(rec);
    }
    flow_notice_list(out, &count);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(out[15 * kFlowNoticeSize], 16);
    uint8_t zero[kFlowNoticeSize] = {};
    flow_notice_reset();
    flow_notice_add(zero);
    flow_notice_list(out, &count);
    EXPECT_EQ(count, 0);
}

}  // namespace

// The table and its phase word are the season state's report queue (+373644, 16 x 44 bytes)
// and report word (+442908): a copy of the state carries the reports, and the season code's
// reports land there.
TEST(FlowNotices, LiveInTheSeasonState) {
    flow_notice_reset();
    flow_notice_phase2();
    uint8_t rec[kFlowNoticeSize] = {7, 0, 0, 0, 0, 0, 0, 0, 42};
    flow_notice_add(rec);
    const uint8_t* state = reinterpret_cast<const uint8_t*>(&sim_state());
    EXPECT_EQ(state[373644], 7);
    EXPECT_EQ(state[373644 + 4], 2);  // lifetime from the phase
    EXPECT_EQ(state[373644 + 8], 42);
    int32_t word;
    std::memcpy(&word, state + 442908, 4);
    EXPECT_EQ(word, 2);

    rec[0] = 9;
    sim_report_post(rec);
    EXPECT_EQ(state[373644 + kFlowNoticeSize], 9);
    sim_report_age();
    std::memcpy(&word, state + 442908, 4);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(state[373644 + 4], 1);
    EXPECT_EQ(state[373644 + kFlowNoticeSize + 4], 1);
}
