#pragma once
// Shared set-up of the save menu tests: a temporary memory-stick folder, the save-load task
// bound to row 9, system dialogs answered with their first button at once, and a guest thread
// that runs a test body frame by frame.
// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/SaveDataDialogScreen.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/app/tests/QuickDialogTestSupport.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/FileManager.h"

namespace savemenu {

class StickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(TEST_TMP_ROOT) /
                (std::string("SaveMenu.") + info->test_suite_name() + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        host::resetPlatform();
        host::mapDevice("ms0:", root_.string());
        QuickDialogs().opened = 0;
        TaskManager::SetMsgDialogApi(QuickDialog());
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        managers_ = new FrameManagers;
        scenes_ = new TestScenes;
        FileSetStickWatch(1);
    }
    void TearDown() override {
        delete scenes_;
        delete managers_;
        TaskManager::BindRow(9, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
    }
    // One frame of the task manager (the tasks' updates and the system dialog).
    static void TaskFrame() {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        TestScenes::Draw();
        gTaskManager->EndFrame();
        sceKernelDelayThread(33333);
    }
    static void RunGuest(const std::function<void()>& body) {
        host::startGuestThread("savemenu", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }

    std::filesystem::path root_;
    FrameManagers* managers_ = nullptr;
    TestScenes* scenes_ = nullptr;
};

}  // namespace savemenu
