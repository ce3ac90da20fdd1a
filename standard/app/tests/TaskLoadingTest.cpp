/*
 * Steps two loading tasks, number 20 with its frame and number 19 with its display, through the
 * task manager and checks which animation object each one holds. Tests that expect something to
 * show first register pack 155 with the file manager, then create the task, set a kind and run an
 * update before looking for the object. The fixture keeps the file manager and the pack bytes for
 * one test, so each test begins without a layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/TaskLoading.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/LayoutFixtures.h"

namespace {

class LoadingTasks : public ::testing::Test {
  protected:
    void SetUp() override {
        BindMenuTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
    }
    // Tasks go first, while the file manager still exists, and the pack bytes go last, after the
    // files have been released. Both task numbers are deleted whichever one the test created, and
    // data_ is still null if no pack was loaded.
    void TearDown() override {
        gTaskManager->DeleteTask(19, 0);
        gTaskManager->DeleteTask(20, 0);
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager->ReleaseAll();
        delete gFileManager;
        gFileManager = nullptr;
        MemFree(data_);
    }
    // The common pack 155 with its "loading" layout, registered as loaded.
    void LoadCommonPack() {
        const stdfix::Bytes bytes = stdfix::corePartsPack();
        HeapScope scope(MemRootHeap(kHeapInstance));
        data_ = MemAllocAligned(bytes.size(), 16);
        std::memcpy(data_, bytes.data(), bytes.size());
        char path[kFileIdPathSize];
        FilePathById(path, 155);
        auto* pack = new QlvPack;
        pack->InitByPath(path, MemRootHeap(kHeapInstance), 0);
        gFileManager->AddFile(nullptr, pack);
        pack->SetData(data_, static_cast<int32_t>(bytes.size()));
    }
    FrameManagers managers_;
    void* data_ = nullptr;
};

TEST_F(LoadingTasks, TheFrameShowsFromTheFirstKindOtherThanZeroAndLoops) {
    LoadCommonPack();
    auto* t = static_cast<TaskLoadingFrame*>(gTaskManager->CreateTask(20, 0, nullptr));
    ASSERT_NE(t, nullptr);
    gTaskManager->Update();
    EXPECT_EQ(t->Animation().Object(), nullptr);
    t->SetKind(1);
    gTaskManager->Update();
    ASSERT_NE(t->Animation().Object(), nullptr);
    EXPECT_EQ(t->Animation().State(), 1);
    EXPECT_EQ(t->Animation().Object()->GetAnimationId(), 0x10002);
    int n = 0;
    // At most 100 updates run here, so an opening animation that never ends fails the next check
    // instead of hanging the test.
    while (t->Animation().State() == 1 && n++ < 100) {
        gTaskManager->Update();
    }
    EXPECT_EQ(t->Animation().State(), 2);
    EXPECT_EQ(t->Animation().Object()->GetAnimationId(), 0x10001);
    for (int i = 0; i < 60; ++i) {
        gTaskManager->Update();  // the loop rewinds
    }
    EXPECT_EQ(t->Animation().State(), 2);
    EXPECT_LT(t->Animation().Object()->GetTime(), 40);
}

// The frame's parts sit at the item's layout position (400, 230), not at the screen's corner.
TEST_F(LoadingTasks, TheFrameDrawsAtItsLayoutPosition) {
    LoadCommonPack();
    auto* t = static_cast<TaskLoadingFrame*>(gTaskManager->CreateTask(20, 0, nullptr));
    ASSERT_NE(t, nullptr);
    t->SetKind(1);
    gTaskManager->Update();
    gTaskManager->Update();
    ASSERT_NE(t->Animation().Object(), nullptr);
    const QlvPart* base = t->Animation().Object()->FindPartByName("base");
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->GetDrawnState().tx, 400.0f);
    EXPECT_FLOAT_EQ(base->GetDrawnState().ty, 230.0f);
    const QlvPart* mark = t->Animation().Object()->FindPartByName("mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->GetDrawnState().tx, 400.0f);
    // The mark sits 24 below the base: 230 + 24 = 254.
    EXPECT_FLOAT_EQ(mark->GetDrawnState().ty, 254.0f);
}

TEST_F(LoadingTasks, TheDisplayRebuildsOnAChangedKindOrCaption) {
    LoadCommonPack();
    auto* t = static_cast<TaskLoading*>(gTaskManager->CreateTask(19, 0, nullptr));
    gTaskManager->Update();
    EXPECT_EQ(t->Rebuilds(), 0);
    struct Step {
        int32_t kind, caption, rebuilds;
    };
    // The counter moves when the pair differs from the last one: (0, 7) gives 1, the same pair
    // again leaves it at 1, a new kind gives 2, and (3, -1) gives 3. Kind 0 has an object here,
    // unlike in the frame task.
    for (const Step s : {Step{0, 7, 1}, Step{0, 7, 1}, Step{1, 7, 2}, Step{3, -1, 3}}) {
        t->SetKind(s.kind, s.caption);
        gTaskManager->Update();
        EXPECT_EQ(t->Rebuilds(), s.rebuilds);
        EXPECT_NE(t->Animation().Object(), nullptr);
    }
}

// The kind still becomes current when no pack is registered; just the object is missing, even
// after a second update.
TEST_F(LoadingTasks, WithoutTheLayoutNothingShows) {
    auto* t = static_cast<TaskLoadingFrame*>(gTaskManager->CreateTask(20, 0, nullptr));
    t->SetKind(2);
    gTaskManager->Update();
    gTaskManager->Update();
    EXPECT_EQ(t->Animation().Object(), nullptr);
    EXPECT_EQ(t->CurrentKind(), 2);
}

}  // namespace
