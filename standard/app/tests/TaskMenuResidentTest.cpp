#include <gtest/gtest.h>

#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/ResidentImageBackground.h"
#include "standard/ui/ResidentLayoutBackground.h"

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
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gInputManager;
        gInputManager = nullptr;
    }
    TaskMenuResident* Create() {
        gTaskManager->DeleteTask(2, 0);
        return static_cast<TaskMenuResident*>(gTaskManager->CreateTask(2, 0, nullptr));
    }
    FrameManagers managers_;
};

TEST_F(ResidentTask, KindsChooseHeapTopBarAndBackground) {
    struct Case {
        int32_t kind;
        uint32_t heapSize;  // 0: none
        bool topBar;
        int32_t background;  // 0 none, 1 layout, 2 image
    };
    const Case cases[] = {
        {0, 716800, true, 1},  {2, 194560, true, 2},  {3, 194560, false, 2}, {5, 194560, false, 2},
        {6, 409600, false, 1}, {8, 409600, false, 2}, {11, 0, false, 0},     {12, 0, false, 0},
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
        EXPECT_EQ(r->GetTopBarStatus() == 7, !c.topBar);
        MenuScreen* bg = r->GetScreen(2);
        EXPECT_EQ(dynamic_cast<ResidentLayoutBackground*>(bg) != nullptr, c.background == 1);
        EXPECT_EQ(dynamic_cast<ResidentImageBackground*>(bg) != nullptr, c.background == 2);
        EXPECT_EQ(r->GetScreen(1), nullptr);
        EXPECT_FALSE(r->IsReady());
        if (!c.topBar) {
            // Top bar calls do nothing; the task settles once its background has started.
            EXPECT_EQ(r->SetTopBarFunds(100, 0, 0), 0);
            r->ShowTopBar(false);
            gTaskManager->Update();
            gTaskManager->Update();
            EXPECT_TRUE(r->IsReady());
            if (auto* image = dynamic_cast<ResidentImageBackground*>(bg)) {
                EXPECT_EQ(image->sortLayer, 0);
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
        keep = MemAllocAligned(small->FreeMax() - 4096, 16, "test", 0);
    }
    r->SetParentHeap(small);
    r->SetBackground(3);
    EXPECT_FALSE(r->HasHeap());
    ASSERT_NE(r->GetScreen(2), nullptr);
    EXPECT_TRUE(r->workHeap->Holds(r->GetScreen(2)));
    r->FreeHeap();
    EXPECT_FALSE(r->HasHeap());
    gTaskManager->DeleteTask(2, 0);
    MemFree(keep);
}

TEST_F(ResidentTask, TheMenuCommitHandsOnEachEntrysBackground) {
    TaskMenuResident* r = Create();
    r->SetBackground(3);
    auto* bg = static_cast<ResidentImageBackground*>(r->GetScreen(2));
    EXPECT_EQ(bg->picture, 9);
    auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
    menu->OpenMenu(4);  // image 2
    EXPECT_EQ(bg->picture, 2);
    menu->OpenMenu(78);  // image 40: picture 0
    EXPECT_EQ(bg->picture, 0);
    menu->SetBackground(20, 3);
    EXPECT_EQ(bg->picture, 20);
    EXPECT_EQ(menu->Current()->backgroundVariant, 4);
    menu->SetBackground(39, 7);
    EXPECT_EQ(bg->picture, 20);
    EXPECT_EQ(menu->Current()->backgroundVariant, 7);
}

}  // namespace
