#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/display/Display.h"
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/app/AppGlobals.h"
#include "standard/app/AppSystem.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/MissionBase.h"
#include "standard/app/MissionManager.h"
#include "standard/app/VolatileHeap.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace fs = std::filesystem;

namespace {

int gBootMissionInits = 0;

class BootMissionProbe : public MissionBase {
  public:
    void Init() override { ++gBootMissionInits; }
};

// A disc tree as mkdisc writes it, and a fresh platform as the program entry sets it up.
void FreshPlatform(const std::string& firstRequest) {
    const fs::path root = fs::path(TEST_TMP_ROOT) / "app";
    const fs::path modules = root / "disc/PSP_GAME/USRDIR/append/korvath/bin/module";
    fs::create_directories(modules);
    fs::create_directories(root / "ms");
    for (const char* m : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
        std::ofstream(modules / m) << "stand-in\n";
    }
    host::HostOptions opts;
    opts.discDir = (root / "disc").string();
    opts.msDir = (root / "ms").string();
    if (!firstRequest.empty()) {
        opts.settings.push_back("standard.first_request=" + firstRequest);
    }
    host::setOptions(opts);
    guest::clearArena();
    host::resetMemoryBlocks();
    host::resetKernel();
    host::runPlatformResets();
    host::startDisplay();
}

struct RunResult {
    int32_t bootDone = 0;
    int32_t missionKind = -1;
    int32_t currentRequest = -1;
    uint64_t framesPresented = 0;
};

RunResult RunApp(int frames) {
    RunResult r;
    host::startGuestThread(
        "user_main",
        [&r, frames] {
            AppSystem app;
            app.Init();
            EXPECT_TRUE(app.BootLoop());
            r.bootDone = gGameFlowRequest->bootDone;
            app.Start();
            for (int i = 0; i < frames; ++i) {
                EXPECT_FALSE(app.Frame());
            }
            r.currentRequest = gGameFlowRequest->current;
            r.missionKind =
                gMissionManager->GetCurrent() != nullptr ? gMissionManager->GetCurrent()->kind : -1;
            r.framesPresented = gGeFrameManager->FramesPresented();
            app.End();
            app.Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    return r;
}

TEST(AppSystem, BootsPrintsFreeMemoryOnceAndRunsFrames) {
    FreshPlatform("");
    testing::internal::CaptureStdout();
    const RunResult r = RunApp(10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("total:", 0), 0u) << out;
    EXPECT_EQ(out.find("total:", 1), std::string::npos);
    EXPECT_NE(out.find(" max:"), std::string::npos);
    EXPECT_EQ(r.bootDone, 1);
    // Request 26 has no class yet: it is dropped and the start mission keeps running.
    EXPECT_EQ(r.missionKind, 0);
    EXPECT_EQ(r.currentRequest, 0);
    EXPECT_EQ(r.framesPresented, 11u);  // one boot frame and ten frames
    EXPECT_EQ(gGameFlowRequest, nullptr);
    EXPECT_EQ(gTaskManager, nullptr);
}

TEST(AppSystem, FirstRequestOneStartsTheBootMission) {
    MissionManager::BindKind(17, &CreateMission<BootMissionProbe>);
    FreshPlatform("1");
    gBootMissionInits = 0;
    testing::internal::CaptureStdout();
    const RunResult r = RunApp(3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.missionKind, 17);
    EXPECT_EQ(r.currentRequest, 1);
    EXPECT_EQ(gBootMissionInits, 1);
    MissionManager::BindKind(17, nullptr);
}

TEST(AppSystem, WhileReleasedForASuspendTheFrameOnlyPresents) {
    FreshPlatform("");
    const fs::path file = fs::path(TEST_TMP_ROOT) / "app/disc/PSP_GAME/USRDIR/append/korvath/x.bin";
    std::ofstream(file) << "file data";
    testing::internal::CaptureStdout();
    int32_t stateWhileReleased = -1;
    uint64_t presentedWhileReleased = 0;
    bool loadedAfter = false;
    host::startGuestThread(
        "user_main",
        [&] {
            AppSystem app;
            app.Init();
            app.BootLoop();
            app.Start();
            FileBase* f = nullptr;
            {
                HeapScope scope(MemRootHeap(kHeapMode));
                f = new FileBase;
                f->InitByPath("x.bin", MemRootHeap(kHeapMode), 0);
            }
            gFileManager->AddFile(nullptr, f);
            GetVolatileHeap().OnPowerSuspend();
            const uint64_t before = gGeFrameManager->FramesPresented();
            for (int i = 0; i < 5; ++i) {
                app.Frame();
            }
            stateWhileReleased = f->GetState();
            presentedWhileReleased = gGeFrameManager->FramesPresented() - before;
            GetVolatileHeap().OnPowerResume();
            for (int i = 0; i < 30 && !f->IsLoaded(); ++i) {
                app.Frame();
            }
            loadedAfter = f->IsLoaded();
            app.End();
            app.Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stateWhileReleased, FileBase::kNew);  // no file queue step while released
    EXPECT_EQ(presentedWhileReleased, 5u);          // but every frame was presented
    EXPECT_TRUE(loadedAfter);
}

}  // namespace
