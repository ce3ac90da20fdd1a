#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/display/Display.h"
#include "platform/host/ProgramMain.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/mem/SdkVersion.h"
#include "standard/app/AppSystem.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/MissionBase.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SeasonArchive.h"
#include "standard/app/TrialInstallerState.h"
#include "standard/app/VolatileHeap.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/ImageSetTexture.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace fs = std::filesystem;

namespace {

int gBootMissionInits = 0;

class BootMissionProbe : public MissionBase {
  public:
    void Init() override { ++gBootMissionInits; }
};

struct RunResult {
    int32_t bootDone = 0;
    int32_t missionKind = -1;
    int32_t currentRequest = -1;
    uint64_t framesPresented = 0;
    uint64_t bootFrames = 0;
    // The season master archive in the running program.
    int32_t archiveStatus = -100;
    bool archiveReady = false;
    int clubRows = -1;
    int32_t missionStatus = -100;
    bool missionCopyCurrent = false;
    bool residentCurrentAgain = false;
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
            r.bootFrames = gGeFrameManager->FramesPresented();
            app.Start();
            for (int i = 0; i < frames; ++i) {
                EXPECT_FALSE(app.Frame());
            }
            r.archiveStatus = GetVolatileHeap().GetMasterArchiveStatus();
            r.archiveReady = sim_master_archive_ready() &&
                             sim_current_master_archive() == GetVolatileHeap().GetMasterArchive();
            r.clubRows = sim_master_count(0);
            // A season-start mission's private copy, read through the file layer.
            r.missionStatus = SeasonArchiveBegin();
            r.missionCopyCurrent =
                sim_current_master_archive() != nullptr &&
                sim_current_master_archive() == sim_archive_slot(kSimMissionSlot);
            SeasonArchiveEnd();
            r.residentCurrentAgain =
                sim_archive_slot(kSimMissionSlot) == nullptr &&
                sim_current_master_archive() == GetVolatileHeap().GetMasterArchive();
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
    // The first request as delivered, 26, starts the trial installer mission.
    EXPECT_EQ(r.missionKind, 26);
    EXPECT_EQ(r.currentRequest, 26);
    EXPECT_GE(r.bootFrames, 1u);  // the boot frames load the resident files
    EXPECT_EQ(r.framesPresented, r.bootFrames + 10);
    EXPECT_EQ(gGameFlowRequest, nullptr);
    EXPECT_EQ(gTaskManager, nullptr);
}

// The start mission loads file 298 from the disc; the volatile heap's fill unpacks and checks
// it as the resident copy, and a season-start mission's private copy reaches the same file
// through the file layer.
TEST(AppSystem, TheResidentSeasonArchiveIsLoadedAndCheckedFromTheDisc) {
    FreshPlatform("");
    testing::internal::CaptureStdout();
    const RunResult r = RunApp(3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.archiveStatus, kSimArchiveOk) << sim_archive_last_error();
    EXPECT_TRUE(r.archiveReady);
    EXPECT_GE(r.clubRows, 238);  // the club table of the default world
    EXPECT_EQ(r.missionStatus, kSimArchiveOk);
    EXPECT_TRUE(r.missionCopyCurrent);
    EXPECT_TRUE(r.residentCurrentAgain);
    // The program's end gave both copies back.
    EXPECT_FALSE(sim_master_archive_ready());
}

// A broken file 298 on the disc: the program still boots and runs, the season data refuses the
// archive with its reason on the error output, and no season table can be read.
TEST(AppSystem, ABrokenSeasonArchiveOnTheDiscIsRefused) {
    std::vector<uint8_t> broken = SeasonArchiveFile();
    broken[broken.size() / 2] ^= 0xff;
    broken[broken.size() - 8] ^= 0xff;
    FreshPlatform("", broken);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const RunResult r = RunApp(3);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.bootDone, 1);
    EXPECT_EQ(r.archiveStatus, kSimArchiveInflateFailed);
    EXPECT_FALSE(r.archiveReady);
    EXPECT_EQ(r.clubRows, 0);
    EXPECT_EQ(r.missionStatus, kSimArchiveInflateFailed);
    EXPECT_FALSE(r.missionCopyCurrent);
    EXPECT_NE(err.find("sim: season master archive refused: gzip stream"), std::string::npos)
        << err;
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

namespace {

// The module's start declares the SDK and compiler it was built with before its main thread.
TEST(AppSystem, ModuleStartDeclaresItsSdkAndCompilerVersions) {
    FreshPlatform("");
    host::resetSdkVersions();
    int32_t started = -1;
    host::startGuestThread(
        "loader",
        [&started] {
            started = module_start(0, nullptr);
            host::requestStop();  // before "user_main" gets the CPU
            return 0;
        },
        16, 0x4000, PSP_THREAD_ATTR_USER);
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(host::compiledSdkVersion(), 0x05050010u);
    EXPECT_EQ(host::compilerVersion(), 0x00030306u);
    host::resetKernel();
}

}  // namespace

namespace {

// The exit callback waits for the data installer to leave its write step, removes the files of
// a trial copy under way, and only then ends the game. The game ends without its teardown, so
// the run goes in a process of its own; it exits with the bits of what went wrong.
int ExitScenario() {
    FreshPlatform("");
    DataInstallResetState();
    const fs::path dest = AppRoot() / "ms/PSP/GAME/XKTS40217";
    fs::create_directories(dest);
    std::ofstream(dest / "EBOOT.PBP") << "partial";
    std::ofstream(dest / "DOCUMENT.DAT") << "partial";
    bool writeLeft = false;
    bool wroteOn = false;
    bool outlived = false;
    host::startGuestThread(
        "user_main",
        [&] {
            AppSystem app;
            app.Init();
            app.BootLoop();
            app.Start();
            TrialInstallerShared& trial = GetTrialInstallerShared();
            trial.stepMirror = 7;  // copying
            trial.job.destHandle =
                sceIoOpen(kTrialDestinations[1], PSP_O_WRONLY | PSP_O_APPEND, 0777);
            host::startGuestThread(
                "install thread",
                [&] {
                    DataInstallBeginWrite();
                    sceKernelDelayThread(20000);
                    writeLeft = true;
                    DataInstallEndWrite();
                    DataInstallBeginWrite();  // the pause gate holds it here
                    wroteOn = true;
                    return 0;
                },
                111, 0x4000, PSP_THREAD_ATTR_USER);
            sceKernelDelayThread(1000);  // the install thread is inside its write now
            host::notifyExitCallback();
            for (int i = 0; i < 10; ++i) {
                app.Frame();
            }
            outlived = true;
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    int bad = 0;
    bad |= host::runScheduler() == host::StopReason::GameExited ? 0 : 1;
    bad |= writeLeft ? 0 : 2;
    bad |= (wroteOn || outlived) ? 4 : 0;
    bad |= (DataInstallControlFlags() & 0x11u) == 0x11u ? 0 : 8;
    bad |= fs::exists(dest / "EBOOT.PBP") ? 16 : 0;
    bad |= fs::exists(dest / "DOCUMENT.DAT") ? 32 : 0;
    return bad;
}

TEST(AppSystemDeathTest, ExitPausesTheDataInstallerAndRemovesAPartialTrialCopy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::internal::CaptureStdout();
            std::_Exit(ExitScenario());
        },
        testing::ExitedWithCode(0), "");
}

// Idle or finished trial installs keep their files on exit.
TEST(AppSystem, ExitKeepsTheTrialFilesWhenNoCopyIsUnderWay) {
    for (const int32_t step : {0, 9}) {
        FreshPlatform("");
        const fs::path dest = AppRoot() / "ms/PSP/GAME/XKTS40217";
        fs::create_directories(dest);
        std::ofstream(dest / "EBOOT.PBP") << "installed";
        GetTrialInstallerShared().stepMirror = step;
        host::startGuestThread(
            "user_main",
            [] {
                TrialInstallerRemovePartialFiles();
                return 0;
            },
            32, 0x4000, PSP_THREAD_ATTR_USER);
        host::runScheduler();
        EXPECT_TRUE(fs::exists(dest / "EBOOT.PBP")) << "step " << step;
    }
    GetTrialInstallerShared() = TrialInstallerShared{};
}

// The memory-stick callback tells the data installer when the stick goes and comes back.
TEST(AppSystem, StickRemovalAndInsertionReachTheDataInstaller) {
    FreshPlatform("");
    DataInstallResetState();
    testing::internal::CaptureStdout();
    std::vector<bool> removed;
    RunInApp([&removed](AppSystem& app) {
        app.Frame();
        removed.push_back(DataInstallIsStickRemoved());
        host::removeMemoryStick();
        app.Frame();
        removed.push_back(DataInstallIsStickRemoved());
        host::insertMemoryStick();
        app.Frame();
        removed.push_back(DataInstallIsStickRemoved());
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(removed, (std::vector<bool>{false, true, false}));
}

// The picture textures read the edited emblems from the emblem manager while the program
// runs, and from nothing once it has ended.
TEST(AppSystem, TheEditedEmblemsComeFromTheEmblemManager) {
    FreshPlatform("");
    testing::internal::CaptureStdout();
    RunInApp([](AppSystem& app) {
        app.Frame();
        ASSERT_NE(gEditEmblemManager, nullptr);
        for (int32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(ImageSetEditedEmblem(slot, 1), gEditEmblemManager->GetEmblemImage(slot));
            EXPECT_EQ(ImageSetEditedEmblem(slot, 0), gEditEmblemManager->GetSmallEmblemImage(slot));
            EXPECT_NE(ImageSetEditedEmblem(slot, 1), nullptr);
        }
        EXPECT_EQ(ImageSetEditedEmblem(2, 1), nullptr);
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ImageSetEditedEmblem(0, 1), nullptr);
}

}  // namespace
