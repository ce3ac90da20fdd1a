/*
 * Checks how the resident task, number 2, turns a background kind into a heap, a top bar and a
 * background screen, and how the menu task, number 1, passes a new background number on to it.
 * SetBackground builds these at once, while readiness comes over later frames. Each step of the
 * Frame helper runs the task manager and then fills in the packs that were asked for, so a task
 * can use a pack from the following update at the earliest. The fixture keeps the pack blocks
 * until both tasks are deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/ResidentBgBackground.h"
#include "standard/ui/ResidentLayoutBackground.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class ResidentTask : public ::testing::Test {
  protected:
    void SetUp() override {
        BindMenuTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gInputManager = new InputManager;
    }
    void TearDown() override {
        gTaskManager->DeleteTask(1, 0);
        gTaskManager->DeleteTask(2, 0);
        for (void* block : packData_) {
            MemFree(block);
        }
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gInputManager;
        gInputManager = nullptr;
    }
    // One frame; a background pack the task has asked for arrives as the sample disc holds it.
    void Frame(TaskMenuResident* r) {
        gTaskManager->Update();
        for (ListLink* l = r->resources.first; l != nullptr; l = l->next) {
            ResourceRecord* rec = l->Get<ResourceRecord>();
            // Records with no file, or whose file already has its data, are passed over, so a pack
            // is filled in once however many frames run.
            if (rec->file == nullptr || FileBase::IsLoaded(rec->file)) {
                continue;
            }
            const stdfix::Bytes bytes = stdfix::sampleLayoutPack(rec->id);
            HeapScope scope(MemRootHeap(kHeapResident));
            void* data = MemAllocAligned(bytes.size(), 16);
            std::memcpy(data, bytes.data(), bytes.size());
            packData_.push_back(data);
            rec->file->SetData(data, static_cast<int32_t>(bytes.size()));
        }
    }
    // Frames until the task is ready; the frames taken, -1 past 20.
    int32_t UntilReady(TaskMenuResident* r) {
        // A result of 1 means the first frame was enough, as for kind 11, which has neither top
        // bar nor background.
        for (int32_t n = 1; n <= 20; ++n) {
            Frame(r);
            if (r->IsReady()) {
                return n;
            }
        }
        return -1;
    }
    // Deleting first lets a test that goes through several kinds start each one with a fresh task.
    TaskMenuResident* Create() {
        gTaskManager->DeleteTask(2, 0);
        return static_cast<TaskMenuResident*>(gTaskManager->CreateTask(2, 0, nullptr));
    }
    FrameManagers managers_;
    std::vector<void*> packData_;
};

TEST_F(ResidentTask, KindsChooseHeapTopBarAndBackground) {
    struct Case {
        int32_t kind;
        uint32_t heapSize;  // 0: none
        bool topBar;
        int32_t background;  // 0 none, 1 layout, 2 picture
        int32_t requested;   // the background number asked for
        int32_t readyAfter;  // frames until ready without a top bar
    };
    // Cases with a top bar skip the readiness part of the loop, so their readyAfter of 0 is never
    // compared.
    const Case cases[] = {
        // Frames until ready: the screens report ready in the first, start in the second; a
        // background that is shown then settles once its pack has loaded and it fades in.
        {0, 716800, true, 1, 1, 0},   {2, 194560, true, 2, 9, 0},  {3, 194560, false, 2, 9, 3},
        {5, 194560, false, 2, 9, 3},  {6, 409600, false, 1, 2, 3}, {8, 409600, false, 2, 18, 3},
        {10, 409600, false, 2, 0, 2}, {11, 0, false, 0, 0, 1},     {12, 0, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TaskMenuResident* r = Create();
        ASSERT_NE(r, nullptr);
        r->SetBackground(c.kind);
        EXPECT_EQ(r->BackgroundKind(), c.kind);
        EXPECT_EQ(r->HasHeap(), c.heapSize != 0);
        if (c.heapSize != 0) {
            EXPECT_EQ(r->ResidentHeap()->End() - r->ResidentHeap()->Start(), c.heapSize);
        }
        EXPECT_EQ(r->GetTopBar() != nullptr, c.topBar);
        // Status 7 is what a missing top bar reports, so it must come up exactly when GetTopBar
        // gives null.
        EXPECT_EQ(r->GetTopBarStatus() == 7, !c.topBar);
        MenuScreen* bg = r->GetScreen(2);
        EXPECT_EQ(dynamic_cast<ResidentLayoutBackground*>(bg) != nullptr, c.background == 1);
        EXPECT_EQ(dynamic_cast<ResidentBgBackground*>(bg) != nullptr, c.background == 2);
        // Kinds 11 and 12 have no background screen; the cast then gives null and the check is
        // skipped.
        if (auto* shown = dynamic_cast<ResidentScreenBase*>(bg)) {
            EXPECT_EQ(shown->GetRequested(), c.requested);
        }
        EXPECT_EQ(r->GetScreen(1), nullptr);
        EXPECT_FALSE(r->IsReady());
        if (!c.topBar) {
            // Top bar calls do nothing; the task settles once its background is settled.
            EXPECT_EQ(r->SetTopBarFunds(100, 0, 0), 0);
            r->ShowTopBar(false);
            EXPECT_EQ(UntilReady(r), c.readyAfter);
            if (auto* shown = dynamic_cast<ResidentScreenBase*>(bg)) {
                EXPECT_EQ(shown->GetStatus(), 3);  // started
                EXPECT_EQ(shown->GetQuad()->GetSortKey() >> 24, 0u);
                // Background number 0 answers 1 and the others answer 0: kind 10 gives 1, while
                // kinds 3, 5, 6 and 8 give 0.
                EXPECT_EQ(r->BackgroundQuery(1.0f, 2.0f), c.requested == 0 ? 1 : 0);
            }
        }
    }
}

TEST_F(ResidentTask, WithoutItsHeapTheScreensGoOnTheWorkHeap) {
    TaskMenuResident* r = Create();
    // A parent with no room for the 194,560-byte block.
    CHeap* small = MemRootHeap(kHeapResident);
    void* keep = nullptr;
    {
        HeapScope scope(small);
        // Takes all but about 4,096 bytes of the largest free block, so the heap of kind 3 can no
        // longer fit.
        keep = MemAllocAligned(small->FreeMax() - 4096, 16, "test", 0);
    }
    // The parent has to be set before SetBackground, which is the call that tries to make the
    // heap.
    r->SetParentHeap(small);
    r->SetBackground(3);
    EXPECT_FALSE(r->HasHeap());
    ASSERT_NE(r->GetScreen(2), nullptr);
    EXPECT_TRUE(r->workHeap->Holds(r->GetScreen(2)));
    // FreeHeap may be called when no heap was made, and leaves the task without one.
    r->FreeHeap();
    EXPECT_FALSE(r->HasHeap());
    gTaskManager->DeleteTask(2, 0);
    MemFree(keep);
}

TEST_F(ResidentTask, TheMenuCommitHandsOnEachEntrysBackground) {
    TaskMenuResident* r = Create();
    // Kind 3 makes a picture background, which is why the plain cast holds. The same screen object
    // is kept through the whole test; the menu calls change just the number it asks for.
    r->SetBackground(3);
    auto* bg = static_cast<ResidentBgBackground*>(r->GetScreen(2));
    EXPECT_EQ(bg->GetRequested(), 9);
    auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
    menu->OpenMenu(4);  // image 2
    EXPECT_EQ(bg->GetRequested(), 2);
    menu->OpenMenu(78);  // image 40: picture 0
    EXPECT_EQ(bg->GetRequested(), 0);
    menu->SetBackground(20, 3);
    EXPECT_EQ(bg->GetRequested(), 20);
    EXPECT_EQ(menu->Current()->backgroundVariant, 4);
    // Number 39 leaves the request at 20, yet its variant 7 is still stored in the current menu
    // entry, so the two values are checked apart.
    menu->SetBackground(39, 7);
    EXPECT_EQ(bg->GetRequested(), 20);
    EXPECT_EQ(menu->Current()->backgroundVariant, 7);
}

}  // namespace
