#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionBase.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/ScreenFade.h"

namespace {

std::vector<std::string> gLog;
// What the file queue and the screen fade had done when the mission's update ran.
FileBase* gWatchedFile = nullptr;
int32_t gFileStateAtMission = -1;
float gFadeAtMission = -1.0f;

class FrameTask : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override { gLog.push_back("init " + std::to_string(row)); }
    void Update() override { gLog.push_back("update " + std::to_string(row)); }
    void Draw(int slot) override {
        gLog.push_back("draw " + std::to_string(row) + " slot " + std::to_string(slot));
    }
};

template <int K>
class FrameMission : public MissionBase {
  public:
    void Init() override {
        gLog.push_back("mission init " + std::to_string(K));
        gSceneManager->CreateScene(6);
    }
    void Term() override {
        gLog.push_back("mission term " + std::to_string(K));
        gSceneManager->DestroyScene(6);
    }
    void Update() override {
        gLog.push_back("mission update " + std::to_string(K));
        gFileStateAtMission = gWatchedFile != nullptr ? gWatchedFile->GetState() : -1;
        gFadeAtMission = gScreenFade->GetPosition();
    }
    void LateUpdate() override { gLog.push_back("mission late " + std::to_string(K)); }
};

size_t IndexOf(const std::string& s) {
    for (size_t i = 0; i < gLog.size(); ++i) {
        if (gLog[i] == s) {
            return i;
        }
    }
    return gLog.size();
}

class AppFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        gLog.clear();
        gWatchedFile = nullptr;
        gFileStateAtMission = -1;
        gFadeAtMission = -1.0f;
        TaskManager::BindRow(1, &CreateRowTask<FrameTask>);
        TaskManager::BindRow(2, &CreateRowTask<FrameTask>);
        MissionManager::BindKind(1, &CreateMission<FrameMission<1>>);
        MissionManager::BindKind(2, &CreateMission<FrameMission<2>>);
        FreshPlatform("");
        std::ofstream(AppRoot() / "disc/PSP_GAME/USRDIR/append/korvath/x.bin") << "file data";
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        TaskManager::BindRow(1, nullptr);
        TaskManager::BindRow(2, nullptr);
        MissionManager::BindKind(1, nullptr);
        MissionManager::BindKind(2, nullptr);
    }
    // A file queued for loading and a fade started, both still untouched.
    static void QueueFileAndFade() {
        {
            HeapScope scope(MemRootHeap(kHeapMode));
            gWatchedFile = new FileBase;
            gWatchedFile->InitByPath("x.bin", MemRootHeap(kHeapMode), 0);
        }
        gFileManager->AddFile(nullptr, gWatchedFile);
        gScreenFade->StartFadeOut(0xff000000u, 1.0f);
    }
};

// One running frame: the file queue and the fade before the game flow, the mission switch and
// update before the tasks, the late update after them, the scene draws last.
TEST_F(AppFrame, RunsTheFlowTasksAndDrawsInItsOrder) {
    RunInApp([](AppSystem& app) {
        gGameFlowRequest->Request(3);  // title hub: kind 2
        gTaskManager->CreateTask(1, 0, nullptr);
        gLog.clear();
        app.Frame();
        EXPECT_EQ(gLog, (std::vector<std::string>{"mission init 2", "mission update 2", "init 1",
                                                  "update 1", "mission late 2", "draw 1 slot 6"}));
        // The resident loads of the start (the photo pack) go first.
        for (int i = 0; i < 60 && gFileManager->QueueCount() != 0; ++i) {
            app.Frame();
        }
        QueueFileAndFade();
        gLog.clear();
        app.Frame();
        EXPECT_EQ(gLog, (std::vector<std::string>{"mission update 2", "update 1", "mission late 2",
                                                  "draw 1 slot 6"}));
        EXPECT_NE(gFileStateAtMission, FileBase::kNew);  // the queue was stepped before
        EXPECT_GT(gFadeAtMission, 0.0f);                 // and the fade updated
        gGameFlowRequest->Request(2);  // issued in frame N: the logo (kind 1) comes in N + 1
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 2);
        gLog.clear();
        app.Frame();
        EXPECT_LT(IndexOf("mission term 2"), IndexOf("mission init 1"));
        EXPECT_LT(IndexOf("mission init 1"), IndexOf("update 1"));
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 1);
    });
}

// Run mode 1: only tasks whose masks hold bit 1 run; no file step, fade update, game flow or
// mission work, and the pending request waits for mode 0.
TEST_F(AppFrame, RunModeOneRunsOnlyTheTasksOfModeOne) {
    RunInApp([](AppSystem& app) {
        gGameFlowRequest->Request(3);
        gTaskManager->CreateTask(1, 0, nullptr);
        TaskBase* utility = gTaskManager->CreateTask(2, 0, nullptr);
        utility->updateMask = 3;
        utility->drawMask = 3;
        app.Frame();
        QueueFileAndFade();
        gGameFlowRequest->Request(2);
        gTaskManager->SetPendingMode(1);
        gLog.clear();
        for (int i = 0; i < 2; ++i) {
            app.Frame();
        }
        EXPECT_EQ(gLog, (std::vector<std::string>{"update 2", "draw 2 slot 6", "update 2",
                                                  "draw 2 slot 6"}));
        EXPECT_EQ(gWatchedFile->GetState(), FileBase::kNew);
        EXPECT_EQ(gScreenFade->GetPosition(), 0.0f);
        EXPECT_EQ(gGameFlowRequest->pending, 2);
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 2);
        gTaskManager->SetPendingMode(0);
        gLog.clear();
        app.Frame();
        EXPECT_EQ(gMissionManager->GetCurrent()->kind, 1);
        EXPECT_NE(IndexOf("mission update 1"), gLog.size());
        EXPECT_NE(IndexOf("update 1"), gLog.size());
    });
}

// The program's message dialog is the system's: a yes/no text shown over the frame, answered
// from the pad (right moves to "no", circle confirms), then run mode 0 again.
TEST_F(AppFrame, MessageDialogIsTheSystemsAndAnsweredFromThePad) {
    // Keeping the volatile memory or handing it to the dialog and taking it back.
    for (int32_t keep : {1, 0}) {
        SCOPED_TRACE(keep);
        FreshPlatform("");
        RunInApp([keep](AppSystem& app) {
            gGameFlowRequest->Request(3);
            app.Frame();
            gTaskManager->ShowTextDialog("Overwrite the save?", keep, 145);
            const uint64_t now = host::vblankCount();
            host::PadScript pad;
            std::string error;
            ASSERT_TRUE(pad.parse(std::to_string(now + 20) + " RIGHT\n" + std::to_string(now + 22) +
                                      " -\n" + std::to_string(now + 40) + " CIRCLE\n" +
                                      std::to_string(now + 42) + " -\n",
                                  error))
                << error;
            host::setPadScript(pad);
            bool shown = false;
            bool drawn = false;
            int frames = 0;
            for (; frames < 200; ++frames) {
                app.Frame();
                shown = shown || gTaskManager->GetDialogState() == 4;
                // The dialog's box is in the middle of the shown frame.
                void* top = nullptr;
                int width = 0, format = 0;
                if (shown && sceDisplayGetFrameBuf(&top, &width, &format, 0) == 0 &&
                    top != nullptr && format == 3) {
                    const auto* px = static_cast<const uint32_t*>(top);
                    drawn = drawn || (px[136 * width + 240] & 0xFFFFFF) != 0;
                }
                if (shown && gTaskManager->IsDialogIdle() && gTaskManager->GetRunMode() == 0) {
                    break;
                }
            }
            EXPECT_TRUE(shown);
            EXPECT_TRUE(drawn);
            EXPECT_LT(frames, 200);
            EXPECT_EQ(gTaskManager->GetDialogResult(), 2);
        });
    }
}

}  // namespace
