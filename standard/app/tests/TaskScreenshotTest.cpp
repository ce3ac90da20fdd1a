// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/TaskScreenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/TaskDrawHook.h"
#include "standard/app/tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Shows whether tasks other than the screenshot task were updated; SetUp sets it back to 0.
int gOtherUpdates = 0;

// Another task of the frame: runs in run mode 0 only.
class CountingTask : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Update() override { ++gOtherUpdates; }
};

class TaskScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(TEST_TMP_ROOT) / "Screenshot";
        fs::remove_all(root_);
        fs::create_directories(root_);
        host::resetPlatform();
        host::mapDevice("ms0:", root_.string());
        host::startDisplay();
        // The row numbers must match those passed to CreateTask in the test.
        TaskManager::BindRow(17, &CreateRowTask<TaskScreenshot>);
        TaskManager::BindRow(5, &CreateRowTask<CountingTask>);
        managers_ = new FrameManagers;
        gOtherUpdates = 0;
    }
    void TearDown() override {
        delete managers_;
        TaskManager::BindRow(17, nullptr);
        TaskManager::BindRow(5, nullptr);
    }
    // One frame: the pending mode, the task updates, and the scene draw of the hook.
    static void Frame(TaskScreenshot& task) {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        // No scenes are made here, so the hook is drawn by hand, after the updates as in a real
        // frame. The two vblank waits make it a frame of about a thirtieth of a second.
        task.GetHook()->Draw();
        gTaskManager->EndFrame();
        sceDisplayWaitVblankStart();
        sceDisplayWaitVblankStart();
    }
    fs::path root_;
    FrameManagers* managers_ = nullptr;
};

TEST_F(TaskScreenshotTest, CapturesAloneAndRetriesARefusedStart) {
    host::startGuestThread("shot", [] {
        auto* task = static_cast<TaskScreenshot*>(gTaskManager->CreateTask(17, 0, nullptr));
        EXPECT_NE(gTaskManager->CreateTask(5, 0, nullptr), nullptr);
        // The lambda returns an int, so an ASSERT, which returns nothing, cannot be used here; a
        // plain check ends the thread instead.
        if (task == nullptr) {
            return 0;
        }
        Frame(*task);
        EXPECT_EQ(task->GetHook()->GetLayer(), 13);
        EXPECT_EQ(task->GetHook()->GetSortKey(), 0xFFFFFFFFu);
        // Taken before the request. Frame applies the pending mode ahead of the updates, so the
        // count must hold from the very first frame after Request.
        const int before = gOtherUpdates;
        EXPECT_GT(before, 0);

        // Another utility holds the screen: the start is refused and tried again.
        SceUtilitySavedataParam* busy = nullptr;
        {
            // The utility keeps using this block while it runs, so it is freed only at the end,
            // under a scope of the same heap.
            HeapScope scope(MemRootHeap(kHeapMode));
            busy = static_cast<SceUtilitySavedataParam*>(MemAlloc(sizeof(SceUtilitySavedataParam)));
        }
        *busy = SceUtilitySavedataParam{};
        busy->base.size = sizeof *busy;
        busy->mode = PSP_UTILITY_SAVEDATA_GETSIZE;
        std::strcpy(busy->gameName, "XKTS40217");
        EXPECT_EQ(sceUtilitySavedataInitStart(busy), 0);
        task->Request();
        Frame(*task);
        // State 1 after two frames means that the refused start was neither dropped nor taken as
        // an error.
        EXPECT_EQ(task->GetState(), 1);
        Frame(*task);
        EXPECT_EQ(task->GetState(), 1);
        // Steps the other utility to its end: update while visible, shut down on quit, stop on
        // none. None on the first pass does not count as the end, and 20 passes bound the loop.
        for (int n = 0; n < 20; ++n) {
            const int s = sceUtilitySavedataGetStatus();
            if (s == PSP_UTILITY_DIALOG_VISIBLE) {
                sceUtilitySavedataUpdate(1);
            } else if (s == PSP_UTILITY_DIALOG_QUIT) {
                sceUtilitySavedataShutdownStart();
            } else if (s == PSP_UTILITY_DIALOG_NONE && n > 0) {
                break;
            }
        }
        int frames = 0;
        // With the screen free, the retried start must go through and the task return to state 0.
        // The limit of 60 frames turns a hang into a failed check.
        while (task->GetState() != 0 && frames < 60) {
            EXPECT_EQ(gTaskManager->GetRunMode(), 1);
            Frame(*task);
            ++frames;
        }
        EXPECT_EQ(task->GetState(), 0);
        EXPECT_LT(frames, 60);
        // Nothing else ran while the utility had the screen.
        EXPECT_EQ(gOtherUpdates, before);
        // The state is back to 0 but the run mode changes at the start of a frame, so this frame
        // brings mode 0 back before the other task's count is checked again.
        Frame(*task);
        EXPECT_EQ(gTaskManager->GetRunMode(), 0);
        Frame(*task);
        EXPECT_GT(gOtherUpdates, before);

        const SceUtilityScreenshotParams& p = task->Params();
        EXPECT_STREQ(p.comment, "スクリーンショットコメント(1)\nスクリーンショットコメント(2)");
        // The size is in bytes without the ending zero, not in characters; the Japanese text takes
        // several bytes for each one.
        EXPECT_EQ(p.commentSize, static_cast<int32_t>(std::strlen(p.comment)));
        EXPECT_EQ(p.base.size, 928u);
        const auto* words = reinterpret_cast<const int32_t*>(&p);
        // Pairs of a byte offset into the parameters and the 32-bit value expected there. The
        // offsets are multiples of 4, so {84, 480} checks words[21], and a failure prints the
        // offset 84.
        const struct {
            int offset;
            int32_t value;
        } fixed[] = {{12, 17},   {16, 19},  {20, 18},  {24, 16},  {56, 2},   {60, 100}, {68, 512},
                     {72, 3},    {84, 480}, {88, 272}, {296, 1},  {432, 1},  {584, 1},  {588, 250},
                     {592, 100}, {600, 5},  {612, 20}, {628, 15}, {644, -1}, {656, 2},  {660, 3}};
        for (const auto& f : fixed) {
            EXPECT_EQ(words[f.offset / 4], f.value) << f.offset;
        }
        EXPECT_STREQ(p.directoryName, "XKTS40217");
        EXPECT_STREQ(p.fileName, "screenshot");
        HeapScope scope(MemRootHeap(kHeapMode));
        MemFree(busy);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    bool png = false;
    // The iterator throws on a missing folder, so the check comes first and a lost picture shows
    // up as a failed test. The search goes through subfolders and takes either case of the
    // extension.
    if (fs::exists(root_ / "PICTURE")) {
        for (const auto& e : fs::recursive_directory_iterator(root_ / "PICTURE")) {
            png |= e.path().extension() == ".png" || e.path().extension() == ".PNG";
        }
    }
    EXPECT_TRUE(png);
}

}  // namespace
