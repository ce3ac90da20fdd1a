// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/TaskTrialInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/TrialInstallerState.h"
#include "standard/app/VolatileHeap.h"
#include "standard/app/tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMB = 1024 * 1024;
constexpr const char* kFolderPath = "ms0:/PSP/GAME/XKTS40217";

// What the hooked file calls do; reset by every test.
struct Hooks {
    // 1 can mean "no override" because sceIoGetstat itself gives 0 or a negative error.
    std::function<int(const char*)> statResult;  // a code to return instead, or 1 for none
    std::function<int(int call)> beforeWrite;    // a code to return instead, or 1 for none
    std::vector<std::string> statPaths;
    std::vector<int> writeSizes;
};
// The installer's I/O table takes plain functions, so what they do and what they record is kept at
// file scope.
Hooks gHooks;
// Lets write hooks that are set up before the task exists reach it once Install has created it.
TaskTrialInstaller* gTask = nullptr;

int HookStat(const char* path, SceIoStat* st) {
    gHooks.statPaths.emplace_back(path);
    if (gHooks.statResult) {
        const int r = gHooks.statResult(path);
        if (r != 1) {
            return r;
        }
    }
    return sceIoGetstat(path, st);
}

int HookWrite(SceUID fd, const void* data, SceSize size) {
    // The number of writes seen so far is this call's index, from 0. The size is recorded before
    // the override is asked, so refused writes are listed too.
    const int call = static_cast<int>(gHooks.writeSizes.size());
    gHooks.writeSizes.push_back(static_cast<int>(size));
    if (gHooks.beforeWrite) {
        const int r = gHooks.beforeWrite(call);
        if (r != 1) {
            return r;
        }
    }
    return sceIoWrite(fd, data, size);
}

// Builds repeatable contents from a size and a seed, so a test can make the expected bytes again
// instead of keeping them. The unsigned arithmetic wraps at 32 bits, and the top byte is used
// because the low bits of such a generator repeat after short runs.
std::string Pattern(uint32_t size, uint32_t seed) {
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 24);
    }
    return s;
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, the
// same as an empty file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TaskTrialInstallerTest : public ::testing::Test {
  protected:
    // Also called from inside a test to start afresh, so it rebuilds all it uses: an empty folder
    // named after the test, the two devices mapped into it, 64 MB of free space and new hooks. The
    // platform is reset before the devices are mapped, so the reset can't undo the mappings.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(TEST_TMP_ROOT) / (std::string("TrialInstaller.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(source_());
        fs::create_directories(root_ / "ms");
        host::resetPlatform();
        host::mapDevice("disc0:", (root_ / "disc").string());
        host::setDeviceReady("disc0:", true);
        host::mapDevice("ms0:", (root_ / "ms").string());
        host::insertMemoryStick();
        host::setSavedataFreeSpaceKB(64 * 1024);
        gHooks = Hooks{};
        GetTrialInstallerIo().getstat = &HookStat;
        GetTrialInstallerIo().write = &HookWrite;
        TaskManager::BindRow(26, &CreateRowTask<TaskTrialInstaller>);
        managers_ = new FrameManagers;
    }
    void TearDown() override {
        // Deletes the remaining tasks while row 26 and the file hooks are still bound.
        delete managers_;
        TaskManager::BindRow(26, nullptr);
        // A default table drops the hooks, so later tests get the real file calls.
        GetTrialInstallerIo() = TrialInstallerIo{};
        host::setSavedataFreeSpaceKB(-1);
        gTask = nullptr;
    }
    fs::path source_() const { return root_ / "disc/PSP_GAME/USRDIR/append/korvath"; }
    // The disc taken out, `missing` removed from it, and the disc put back.
    static void otherDisc(const fs::path& missing) {
        host::setDeviceReady("disc0:", false);
        fs::remove(missing);
        host::setDeviceReady("disc0:", true);
    }
    fs::path dest_() const { return root_ / "ms/PSP/GAME/XKTS40217"; }
    // Seeds 1 and 2 give the two files different contents, and the tests rebuild them with the
    // same seeds. Both streams close at the end of their statement, so the files are complete
    // before an install starts.
    void WriteSources(uint32_t ebootSize, uint32_t docSize) {
        std::ofstream(source_() / "EBOOT.PBP", std::ios::binary) << Pattern(ebootSize, 1);
        std::ofstream(source_() / "DOCUMENT.DAT", std::ios::binary) << Pattern(docSize, 2);
    }
    // Creates the task, starts it and runs frames until it has finished; the result code.
    int32_t Install(const std::function<void(TaskTrialInstaller&)>& check = nullptr) {
        // 1 is no code that a test expects (they are 0 or negative), so a body that did not run to
        // its end shows up as a failure.
        int32_t result = 1;
        // The installer works with guest threads and delays, so the whole run happens inside a
        // guest thread and starts moving in runScheduler below.
        host::startGuestThread("main", [&] {
            GetVolatileHeap().Lock();
            gTask = static_cast<TaskTrialInstaller*>(gTaskManager->CreateTask(26, 0, nullptr));
            EXPECT_NE(gTask, nullptr);
            gTaskManager->Update();
            gTask->Start();
            // Up to 600 frames of 33,333 microseconds, about 20 seconds of guest time. Step comes
            // before Update, so the task sees a handover of the volatile memory in the same frame.
            for (int n = 0; n < 600 && !gTask->IsFinished(); ++n) {
                GetVolatileHeap().Step();
                gTaskManager->Update();
                sceKernelDelayThreadCB(33333);
            }
            EXPECT_TRUE(gTask->IsFinished()) << "step " << gTask->GetStep();
            result = gTask->GetResult();
            // Runs after the task has finished but before it is deleted, the last point where its
            // state can be read.
            if (check) {
                check(*gTask);
            }
            gTaskManager->DeleteTask(26, 0);
            gTaskManager->Update();
            gTask = nullptr;
            // The volatile memory comes back at the next step.
            GetVolatileHeap().Step();
            EXPECT_EQ(GetVolatileHeap().GetState(), 1);
            GetVolatileHeap().Unlock();
            return 0;
        });
        // Fails if a thread is left over, such as a copy thread that did not end with the task.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return result;
    }
    // Looks at the two files alone; a folder left behind does not count.
    bool AnyDestination() const {
        return fs::exists(dest_() / "EBOOT.PBP") || fs::exists(dest_() / "DOCUMENT.DAT");
    }

    fs::path root_;
    FrameManagers* managers_ = nullptr;
};

TEST_F(TaskTrialInstallerTest, FailuresGiveTheirCodesAndLeaveNoFiles) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int32_t result;
        int32_t stickPresent;  // -1: not checked
        int32_t shortfallKB;   // -1: not checked
    };
    // Where the space is short, the shortfall is the rounded need less the free space: 8192 KB -
    // 5120 KB = 3072 KB. The two stat errors on the same folder show that the kind of error picks
    // between -1 and -2.
    const Case cases[] = {
        {"no stick", [] { host::removeMemoryStick(); }, -12, 0, -1},
        // 7 MB and 1000 bytes need 8 MB; 8 MB free leaves a shortfall of 0, which fails.
        {"exactly no shortfall", [] { host::setSavedataFreeSpaceKB(8 * 1024); }, -13, 1, 0},
        {"3 MB short", [] { host::setSavedataFreeSpaceKB(5 * 1024); }, -13, 1, 3072},
        {"missing source", [this] { fs::remove(source_() / "DOCUMENT.DAT"); }, -4, -1, -1},
        {"folder stat denied",
         [] {
             // Other paths give 1 and go on to the real call, so the error appears just when the
             // game folder itself is looked up.
             gHooks.statResult = [](const char* p) {
                 return std::string(p) == kFolderPath ? static_cast<int>(0x8001000D) : 1;
             };
         },
         -1, -1, -1},
        {"folder stat no medium",
         [] {
             gHooks.statResult = [](const char* p) {
                 return std::string(p) == kFolderPath ? static_cast<int>(0x80010013) : 1;
             };
         },
         -2, -1, -1},
        {"cancel between chunks",
         [] {
             // Cancels from within the first write but lets that write succeed. A 7 MB file still
             // has chunks to come, so the request is noticed between two of them.
             gHooks.beforeWrite = [](int call) {
                 if (call == 0) {
                     gTask->Cancel();
                 }
                 return 1;
             };
         },
         -14, -1, -1},
        {"write failure",
         [] { gHooks.beforeWrite = [](int call) { return call == 1 ? kErrorIoNoSpace : 1; }; }, -8,
         1, -1},
        {"suspend during a write, then resume",
         [] {
             // The suspend arrives at the second write, and the short delay gives callbacks time
             // to run before the resume. The write then goes through, yet the install still ends
             // with -11.
             gHooks.beforeWrite = [](int call) {
                 if (call == 1) {
                     host::notifyPowerCallbacks(PSP_POWER_CB_SUSPENDING);
                     sceKernelDelayThreadCB(1000);
                     host::notifyPowerCallbacks(PSP_POWER_CB_RESUME_COMPLETE);
                 }
                 return 1;
             };
         },
         -11, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already called SetUp, so each round first takes down the state before it; the
        // last round is taken down by gtest.
        TearDown();
        SetUp();
        WriteSources(7 * kMB, 1000);
        // After WriteSources, because one case removes a file that has just been written.
        c.arrange();
        int32_t stick = -1;
        int32_t shortfall = -1;
        EXPECT_EQ(Install([&](TaskTrialInstaller& t) {
                      stick = t.IsMemoryStickPresent();
                      shortfall = t.GetShortfallKB();
                      // A failure ends in the same finished step 10 whatever its cause, with no
                      // copy thread left.
                      EXPECT_EQ(t.GetStep(), 10);
                      EXPECT_EQ(t.GetThread(), -1);
                  }),
                  c.result);
        if (c.stickPresent >= 0) {
            EXPECT_EQ(stick, c.stickPresent);
        }
        if (c.shortfallKB >= 0) {
            EXPECT_EQ(shortfall, c.shortfallKB);
        }
        if (c.result != -12) {
            EXPECT_FALSE(AnyDestination());
        }
    }
}

// The copy works in chunks of 3 MB: 7 MB is 3,145,728 + 3,145,728 + 1,048,576 bytes.
TEST_F(TaskTrialInstallerTest, LargeFilesCopyInChunksAppendedToTheDestination) {
    WriteSources(7 * kMB, 0);
    float progress = 0;
    EXPECT_EQ(Install([&](TaskTrialInstaller& t) {
                  progress = t.GetProgress();
                  EXPECT_TRUE(t.IsInstalled());
              }),
              0);
    // Three chunks and the empty read that ends the file, then the empty document.
    EXPECT_EQ(gHooks.writeSizes, (std::vector<int>{3145728, 3145728, 1048576, 0, 0}));
    EXPECT_EQ(ReadAll(dest_() / "EBOOT.PBP"), Pattern(7 * kMB, 1));
    // Checked apart from the size, since the comparison through ReadAll could not tell a missing
    // file from an empty one.
    ASSERT_TRUE(fs::exists(dest_() / "DOCUMENT.DAT"));
    EXPECT_EQ(fs::file_size(dest_() / "DOCUMENT.DAT"), 0u);
    // Progress reaches the full 100 even though the second file has no bytes to count.
    EXPECT_FLOAT_EQ(progress, 100.0f);
    // The folders were made, the game folder's parent through the path without a slash.
    const auto& paths = gHooks.statPaths;
    EXPECT_NE(std::find(paths.begin(), paths.end(), "ms0:PSP/GAME"), paths.end());
    EXPECT_TRUE(fs::is_directory(dest_()));
}

TEST_F(TaskTrialInstallerTest, ExistingCopiesCountAsFreeSpaceAndAreReplaced) {
    WriteSources(7 * kMB, 1000);
    fs::create_directories(dest_());
    std::ofstream(dest_() / "EBOOT.PBP", std::ios::binary) << Pattern(2 * kMB, 9);
    // 7 MB free and 2 MB of old copy cover the 8 MB needed; without the copy it fails.
    host::setSavedataFreeSpaceKB(7 * 1024);
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(ReadAll(dest_() / "EBOOT.PBP"), Pattern(7 * kMB, 1));
    EXPECT_EQ(ReadAll(dest_() / "DOCUMENT.DAT"), Pattern(1000, 2));

    // With this copy gone, 7 MB free and the 1000 bytes of the old DOCUMENT.DAT no longer cover
    // the 8 MB needed.
    fs::remove(dest_() / "EBOOT.PBP");
    EXPECT_EQ(Install(), -13);
}

TEST_F(TaskTrialInstallerTest, StartDuringACopyDoesNothing) {
    WriteSources(4 * kMB, 10);
    int32_t stepAfter = -1;
    // Calls Start from inside the first of the two writes that 4 MB takes. The step read straight
    // afterwards must still be 7, and the install must finish normally. The initial -1 would
    // remain if the hook had not run.
    gHooks.beforeWrite = [&](int call) {
        if (call == 0) {
            gTask->Start();
            stepAfter = gTask->GetStep();
        }
        return 1;
    };
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(stepAfter, 7);
}

// The task deleted while its copy thread waits for a read of the disc: the thread is stopped,
// the transfer in flight is waited for so that both handles close, the partial copy is removed,
// and a later install copies everything.
TEST_F(TaskTrialInstallerTest, DeletedDuringATransferLeavesNoFileOrBusyHandle) {
    WriteSources(7 * kMB, 10);
    bool deleted = false;
    host::startGuestThread("main", [&] {
        GetVolatileHeap().Lock();
        gTask = static_cast<TaskTrialInstaller*>(gTaskManager->CreateTask(26, 0, nullptr));
        EXPECT_NE(gTask, nullptr);
        gTaskManager->Update();
        gTask->Start();
        // The job belongs to the shared state and not to the task, so it can be watched from here
        // while the copy thread works on it.
        const TrialCopyJob& job = GetTrialInstallerShared().job;
        for (int n = 0; n < 600 && !gTask->IsFinished(); ++n) {
            GetVolatileHeap().Step();
            gTaskManager->Update();
            // Waits until part of the first file is counted and copyState is 2, so the deletion
            // hits a copy under way and not one about to begin.
            if (job.done[0] > 0 && job.copyState == 2) {
                gTaskManager->DeleteTask(26, 0);
                gTaskManager->Update();
                deleted = true;
                break;
            }
            // Polls at 1 millisecond instead of a whole frame, so that this short moment is not
            // passed over.
            sceKernelDelayThreadCB(1000);
        }
        gTask = nullptr;
        GetVolatileHeap().Step();
        GetVolatileHeap().Unlock();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // Without this the checks below could pass although the copy was not interrupted.
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(AnyDestination());
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(ReadAll(dest_() / "EBOOT.PBP"), Pattern(7 * kMB, 1));
}

// A match needs both copies and both sources to exist with equal sizes. The size cases are off by
// a single byte, one too small (kMB - 1) and one too large (101 for 100).
TEST_F(TaskTrialInstallerTest, InstalledOnlyWhenAllFourFilesMatchInSize) {
    WriteSources(1 * kMB, 100);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"eboot copy missing", [this] { fs::remove(dest_() / "EBOOT.PBP"); }},
        {"document copy missing", [this] { fs::remove(dest_() / "DOCUMENT.DAT"); }},
        // Another disc: a disc does not change while it is in the drive.
        {"eboot source missing", [this] { otherDisc(source_() / "EBOOT.PBP"); }},
        {"document source missing", [this] { otherDisc(source_() / "DOCUMENT.DAT"); }},
        {"eboot size differs", [this] { fs::resize_file(dest_() / "EBOOT.PBP", kMB - 1); }},
        {"document size differs", [this] { fs::resize_file(dest_() / "DOCUMENT.DAT", 101); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the source file that an earlier case removed.
        WriteSources(1 * kMB, 100);
        bool before = false;
        // Both start at the value that fails, so a check that did not run can't pass.
        bool after = true;
        EXPECT_EQ(Install([&](TaskTrialInstaller& t) {
                      before = t.IsInstalled();
                      // The same task is asked before and after the change, so the answer has to
                      // come from the files as they are now and not from the install that just
                      // succeeded.
                      c.change();
                      after = t.IsInstalled();
                  }),
                  0);
        EXPECT_TRUE(before);
        EXPECT_FALSE(after);
    }
}

}  // namespace
