// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/TaskDataInstall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/tests/InstallDiscFixture.h"

namespace fs = std::filesystem;

namespace {

class TaskDataInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(TEST_TMP_ROOT) / (std::string("DataInstall.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "disc");
        fs::create_directories(root_ / "ms");
        host::resetPlatform();
        host::mapDevice("disc0:", (root_ / "disc").string());
        host::mapDevice("ms0:", (root_ / "ms").string());
        host::resetUmd();
        host::startDisplay();
        InstallTableResetDigests();
        FileSetInstalledDataMode(0);
        DataInstallResetState();
        DataInstallSetStickRemoved(false);
        ASSERT_TRUE(WriteInstallFixtureDisc((root_ / "disc").string()));
        TaskManager::BindRow(18, &CreateRowTask<TaskDataInstall>);
        managers_ = new FrameManagers;
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileDevice = new FileDevice;
        gFileManager = new FileManager;
        gInputManager = new InputManager;
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            for (int r = 0; r < TaskManager::kRows; ++r) {
                gTaskManager->DeleteTask(r, 0);
            }
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
            delete gFileDevice;
            gFileDevice = nullptr;
            gInputManager->Term();
            delete gInputManager;
            gInputManager = nullptr;
        }
        delete managers_;
        TaskManager::BindRow(18, nullptr);
        FileSetInstalledDataMode(0);
        InstallTableResetDigests();
        DataInstallResetState();
    }
    // Runs the task to its end with the pad script; the frames taken.
    int Run(const std::string& script) {
        host::PadScript pad;
        std::string error;
        EXPECT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        int frames = -1;
        host::startGuestThread("install", [&] {
            sceUmdActivate(1, "disc0:");
            sceUmdWaitDriveStat(PSP_UMD_READY);
            gInputManager->Init();
            auto* task = static_cast<TaskDataInstall*>(gTaskManager->CreateTask(18, 0, nullptr));
            EXPECT_NE(task, nullptr);
            for (int n = 0; task != nullptr && n < 2000; ++n) {
                gInputManager->Update();
                gFileManager->Update();
                gTaskManager->ApplyPendingMode();
                gTaskManager->Update();
                gTaskManager->EndFrame();
                if (task->IsFinished()) {
                    frames = n;
                    succeeded_ = task->Succeeded();
                    break;
                }
                sceKernelDelayThreadCB(33333);
            }
            if (task != nullptr && frames < 0) {
                ADD_FAILURE() << "state " << task->GetState() << " busy " << DataInstallIsBusy()
                              << " finished " << DataInstallIsFinished() << " result "
                              << DataInstallResult() << " dialog " << DataInstallDialog()->state
                              << " progress " << DataInstallProgress();
            }
            gTaskManager->DeleteTask(18, 0);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return frames;
    }
    fs::path folder() const { return root_ / "ms" / "PSP" / "SAVEDATA" / "XKTS40217DAT"; }

    fs::path root_;
    FrameManagers* managers_ = nullptr;
    bool succeeded_ = false;
};

// Confirmed: the files and "DATA.BIN" land in the folder and the file layer turns to them.
TEST_F(TaskDataInstallTest, AConfirmedInstallTurnsTheInstalledDataOn) {
    // Confirm, then answer the completion message whenever it comes.
    std::string script = "10 CIRCLE\n12 -\n";
    for (int f = 700; f < 4000; f += 100) {
        script += std::to_string(f) + " CIRCLE\n" + std::to_string(f + 2) + " -\n";
    }
    EXPECT_GE(Run(script), 0);
    EXPECT_TRUE(succeeded_);
    EXPECT_EQ(FileIsInstalledDataMode(), 1);
    EXPECT_TRUE(fs::exists(folder() / "DATA.BIN"));
    EXPECT_TRUE(fs::exists(folder() / "00000439.DAT"));
}

TEST_F(TaskDataInstallTest, ADeclinedInstallChangesNothing) {
    EXPECT_GE(Run("10 CROSS\n12 -\n"), 0);
    EXPECT_FALSE(succeeded_);
    EXPECT_EQ(FileIsInstalledDataMode(), 0);
    EXPECT_FALSE(fs::exists(folder()));
}

}  // namespace
