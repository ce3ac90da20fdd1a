/*
 * Drives the screen stack of TaskMenu with controllers that record the calls they receive and
 * return an update result chosen by the test. A push or pop is only a request; the change happens
 * at the commit, which a test either calls itself or lets Update reach through the current
 * controller's result. The controllers write to one shared log, so tests clear it just before the
 * step they check. Slots, priorities, the backdrop and the loading animation are checked along the
 * way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/MenuTaskFixture.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// One log for the whole program, so it outlives a test and SetUp has to clear it. The controller's
// name in front of each entry tells the writers apart.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

bool Logged(const std::string& what) {
    for (const std::string& s : Log()) {
        if (s == what) {
            return true;
        }
    }
    return false;
}

// A controller that records what the menu task calls and answers a scripted update.
class RecCtrl : public MenuCtrl {
  public:
    RecCtrl(TaskBase* owner, CHeap* heap, std::string name, int32_t tag = 0)
        : MenuCtrl(owner, heap), name_(std::move(name)), tag_(tag) {}
    // The argument becomes part of the entry, so a test can check it by text: Suspend(1) on
    // controller A is logged as "A.Suspend1".
    void SetLayer(int32_t p) override { Rec("SetLayer" + std::to_string(p)); }
    void CreateScreens() override { Rec("CreateScreens"); }
    void Open() override { Rec("Open"); }
    void Suspend(uint32_t f) override { Rec("Suspend" + std::to_string(f)); }
    void ReleaseScreens() override { Rec("ReleaseScreens"); }
    void Start() override { Rec("Start"); }
    void Terminate() override { Rec("Terminate"); }
    int32_t Update() override { return result; }
    int32_t GetTag() override { return tag_; }
    void Rec(const std::string& what) { Log().push_back(name_ + "." + what); }

    // What the next Update reports to the menu task: 0 is still loading, 1 has started, 2 is
    // running and 3 is finished. Tests change it between updates to steer the stack.
    int32_t result = 2;

  private:
    std::string name_;
    int32_t tag_;
};

class MenuStack : public MenuTaskFixture {
  protected:
    void SetUp() override {
        Log().clear();
        // Registrations are dropped before and after a test, so a controller registered by one
        // test cannot be created in another.
        ClearMenuControllers();
        MenuTaskFixture::SetUp();
    }
    void TearDown() override {
        MenuTaskFixture::TearDown();
        ClearMenuControllers();
    }
    // A fresh menu task in place of the fixture's.
    void Reset() {
        gTaskManager->DeleteTask(1, 0);
        gTaskManager->DeleteTask(20, 0);
        // Cleared after both deletions, so anything the old controllers log while their task goes
        // away is not mistaken for a call of the new case.
        Log().clear();
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu_, nullptr);
    }
    // Opens a slot and builds the controller on that slot's heap, so the slot has to come first.
    // Gives null when no slot is free; the caller hands the slot number on to PushScreen.
    RecCtrl* Make(const std::string& name, int32_t* slot, int32_t tag = 0) {
        *slot = menu_->OpenMenuSlot(name.c_str(), 0x8000, 16);
        MenuSlot* s = menu_->GetMenuSlot(*slot);
        if (s == nullptr) {
            return nullptr;
        }
        HeapScope scope(&s->heap);
        auto* c = new RecCtrl(menu_, &s->heap, name, tag);
        c->Bind(nullptr, nullptr, 0);
        return c;
    }
    RecCtrl* Push(const std::string& name, uint32_t flags, int32_t tag = 0) {
        int32_t slot = -1;
        RecCtrl* c = Make(name, &slot, tag);
        EXPECT_TRUE(menu_->PushScreen(c, 1, flags, slot));
        return c;
    }
    // Pushed, committed and started.
    RecCtrl* Running(const std::string& name, uint32_t flags, int32_t tag = 0) {
        RecCtrl* c = Push(name, flags, tag);
        menu_->CommitTransition();
        // A single update with 1 delivers the start report; the result then goes back to 2, so
        // later updates see a running controller.
        c->result = 1;
        menu_->Update();
        c->result = 2;
        return c;
    }
};

TEST_F(MenuStack, PushesByCoverFlags) {
    // Expected outcome for B pushed over A. Bit 0 releases A's screens, bit 2 replaces A, bit 3
    // lets a running report commit, and bit 4 suspends A's guide. Priorities rise by 8 from 64: A
    // gets 72 and B 80, but a replacing B takes over 72 and stays at index 0. For flags 5,
    // released is set but not checked, because A is replaced.
    struct Case {
        uint32_t flags;
        int32_t priority;  // of the pushed entry
        int32_t top;
        bool released, replaced, layer0, early;
    };
    const Case cases[] = {
        {0, 80, 1, false, false, false, false}, {1, 80, 1, true, false, false, false},
        {4, 72, 0, false, true, false, false},  {5, 72, 0, true, true, false, false},
        {9, 80, 1, true, false, false, true},   {16, 80, 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Reset();
        RecCtrl* a = Running("A", 0);
        EXPECT_EQ(menu_->Current()->priority, 72);
        Log().clear();
        RecCtrl* b = Push("B", c.flags);
        // With flags 9 the update itself commits, and A logs Suspend1, which is 9 without bit 3.
        if (c.early) {
            menu_->Update();  // A still running: commits at once
        } else {
            menu_->CommitTransition();
        }
        EXPECT_EQ(menu_->Top(), c.top);
        EXPECT_EQ(menu_->Current()->controller, b);
        EXPECT_EQ(menu_->Current()->priority, c.priority);
        // The running report clears bit 3 before its commit.
        EXPECT_TRUE(Logged("A.Suspend" + std::to_string(c.flags & ~8u)));
        EXPECT_EQ(Logged("A.Terminate"), c.replaced);
        // A replaced controller was terminated by the commit, so a is read only when its entry is
        // still on the stack.
        if (!c.replaced) {
            EXPECT_EQ(Logged("A.ReleaseScreens"), c.released);
            EXPECT_EQ(a->GuideSuspended(), c.layer0 ? 1 : 0);
            EXPECT_EQ(menu_->Entry(0)->coverFlags & 8u, 0u);
            // Back on top: kept screens are opened at once, released ones load again.
            Log().clear();
            menu_->PopScreen();
            menu_->CommitTransition();
            EXPECT_EQ(menu_->Current()->controller, a);
            EXPECT_EQ(menu_->PriorityCounter(), 72);
            EXPECT_TRUE(Logged("B.Terminate"));
            EXPECT_EQ(Logged("A.CreateScreens"), c.released);
            EXPECT_EQ(Logged("A.Open"), !c.released);
            EXPECT_EQ(a->GuideSuspended(), 0);
        }
    }
}

TEST_F(MenuStack, PoppingTheOnlyEntryDeletesTheTaskAtTheNextUpdate) {
    int32_t slot = -1;
    RecCtrl* a = Make("A", &slot);
    ASSERT_TRUE(menu_->PushScreen(a, 0, 0, slot));
    menu_->CommitTransition();
    // Goes through the task manager and not menu_->Update, because the manager is what removes a
    // task that has ended. With an entry on the stack the task has to survive this.
    gTaskManager->Update();
    ASSERT_EQ(gTaskManager->GetTask(1), menu_);
    menu_->PopScreen();
    menu_->CommitTransition();
    EXPECT_TRUE(Logged("A.Terminate"));
    EXPECT_EQ(menu_->GetMenuSlot(slot)->inUse, 0);
    EXPECT_EQ(menu_->Top(), -1);
    // The emptied task still exists up to here, which is why its slot and top could be read; menu_
    // must not be used after this update.
    gTaskManager->Update();
    EXPECT_EQ(gTaskManager->GetTask(1), nullptr);
}

TEST_F(MenuStack, PopToScreenStopsAtTheTagOrEmptiesTheStack) {
    RecCtrl* a = Running("A", 0, 1);
    Running("B", 0, 2);
    Running("C", 0, 3);
    Log().clear();
    // Tag 1 belongs to A, so one commit takes off both C and B, and the priority counter falls
    // from 88 back to 72.
    menu_->PopToScreen(1);
    menu_->CommitTransition();
    EXPECT_EQ(menu_->Top(), 0);
    EXPECT_EQ(menu_->Current()->controller, a);
    EXPECT_EQ(menu_->PriorityCounter(), 72);
    EXPECT_TRUE(Logged("B.Terminate"));
    EXPECT_TRUE(Logged("C.Terminate"));
    EXPECT_TRUE(Logged("A.Open"));

    Running("D", 0, 4);
    Log().clear();
    // The entries left carry the tags 1 and 4, so 99 matches neither and the search runs off the
    // bottom of the stack.
    menu_->PopToScreen(99);
    menu_->CommitTransition();
    EXPECT_EQ(menu_->Top(), -1);
    EXPECT_EQ(menu_->Current(), nullptr);
    EXPECT_TRUE(Logged("A.Terminate"));
    EXPECT_TRUE(Logged("D.Terminate"));
    for (int32_t i = 0; i < TaskMenu::kSlots; ++i) {
        EXPECT_EQ(menu_->GetMenuSlot(i)->inUse, 0);
    }
}

TEST_F(MenuStack, AFinishedReportClearsTheEarlyCommitRequest) {
    RecCtrl* a = Running("A", 0);
    // A pushes with bit 3 but reports finished: the commit runs from the finished report.
    RecCtrl* b = Push("B", 8);
    a->result = 3;
    menu_->Update();
    ASSERT_EQ(menu_->Current()->controller, b);
    EXPECT_EQ(menu_->Entry(0)->coverFlags, 0u);
    b->result = 1;
    menu_->Update();
    menu_->PopScreen();
    b->result = 3;
    menu_->Update();
    ASSERT_EQ(menu_->Current()->controller, a);
    // A is running and current again. A request left over in its entry would make this report
    // commit once more, so A still being on top shows that bit 3 was cleared.
    a->result = 2;
    menu_->Update();
    EXPECT_EQ(menu_->Top(), 0);
    ASSERT_NE(menu_->Current(), nullptr);
    EXPECT_EQ(menu_->Current()->controller, a);
}

TEST_F(MenuStack, SlotsStackAndParameterLimits) {
    // Names are cut to 15 characters; a 17th slot gives -1.
    int32_t slots[16];
    slots[0] = menu_->OpenMenuSlot("ABCDEFGHIJKLMNOPQRST", 0x1000, 16);
    EXPECT_STREQ(menu_->GetMenuSlot(slots[0])->name, "ABCDEFGHIJKLMNO");
    for (int32_t i = 1; i < 16; ++i) {
        slots[i] = menu_->OpenMenuSlot("S", 0x1000, 16);
        EXPECT_EQ(slots[i], i);
    }
    EXPECT_EQ(menu_->OpenMenuSlot("S", 0x1000, 16), -1);
    // The slots are given back because the pushes below open one each and need all sixteen.
    for (int32_t i = 0; i < 16; ++i) {
        menu_->CloseMenuSlot(slots[i]);
    }

    // Sixteen entries fill the stack; the 17th push changes nothing.
    std::vector<RecCtrl*> all;
    for (int32_t i = 0; i < 16; ++i) {
        all.push_back(Push("E" + std::to_string(i), 0));
        menu_->CommitTransition();
    }
    EXPECT_EQ(menu_->Top(), 15);
    EXPECT_FALSE(menu_->PushScreen(all[0], 0, 0, -1));
    EXPECT_EQ(menu_->Top(), 15);
    // Sixteen pushes at 8 each above the base of 64 give 192; the refused push added nothing.
    EXPECT_EQ(menu_->PriorityCounter(), 64 + 16 * 8);
}

TEST_F(MenuStack, AParameterPushCopiesAtMost64BytesAndIsMadeAtItsCommit) {
    struct Seen {
        uint32_t size;
        uint8_t bytes[64];
    };
    // Static, so that the lambda below can write to it without a capture; it keeps its contents
    // between runs and is therefore reset first.
    static Seen seen;
    seen = {};
    RegisterMenuController(
        "MenuCtrl_EvTransfer",
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* { return new RecCtrl(owner, heap, "P"); },
        [](MenuCtrl*, const void* block, uint32_t size) {
            seen.size = size;
            std::memcpy(seen.bytes, block, size < 64 ? size : 64);
        });
    // Byte i holds i + 1, so no byte is zero and zero filling can be told from copied data. Index
    // 63 holds 64, the last value that fits.
    uint8_t data[80];
    for (int i = 0; i < 80; ++i) {
        data[i] = static_cast<uint8_t>(i + 1);
    }
    // Over an empty stack; kind 4 is the transfer event.
    ASSERT_TRUE(menu_->PushParams(4, data, 80, 0, 0));
    // Until the commit the entry holds just the copied parameters; the registered function makes
    // the controller then.
    EXPECT_EQ(menu_->Entry(0)->controller, nullptr);
    EXPECT_EQ(menu_->Entry(0)->params[63], 64);
    menu_->CommitTransition();
    ASSERT_NE(menu_->Current()->controller, nullptr);
    EXPECT_EQ(menu_->Current()->kind, 11);
    EXPECT_STREQ(menu_->GetMenuSlot(menu_->Current()->slot)->name, "EV_TRANSFER");
    EXPECT_EQ(seen.size, 64u);
    EXPECT_EQ(seen.bytes[0], 1);
    EXPECT_EQ(seen.bytes[63], 64);

    // A parameter push replaces the current entry and keeps its priority; short data is
    // zero-filled.
    Log().clear();
    ASSERT_TRUE(menu_->PushParams(4, data, 10, 0, 0));
    EXPECT_EQ(menu_->Entry(0)->coverFlags, 4u);
    menu_->CommitTransition();
    EXPECT_TRUE(Logged("P.Terminate"));
    EXPECT_EQ(menu_->Top(), 0);
    EXPECT_EQ(menu_->Current()->priority, 64);
    EXPECT_EQ(seen.bytes[9], 10);
    // The first push left 11 at this index, so the 0 shows that the block handed over was filled
    // up beyond the ten given bytes.
    EXPECT_EQ(seen.bytes[10], 0);
    EXPECT_FALSE(menu_->PushParams(11, data, 4, 0, 0));
}

TEST_F(MenuStack, BackdropFollowsTheLevelAndTheCurrentEntry) {
    RecCtrl* a = Running("A", 0);
    menu_->Update();
    EXPECT_FALSE(menu_->Backdrop().IsEnabled());
    EXPECT_EQ(menu_->Backdrop().GetSortKey(), 0u);
    // Covered with bit 1 and current again: level 0 rises to priority 72 minus 1.
    Push("B", 2);
    menu_->CommitTransition();
    menu_->PopScreen();
    menu_->CommitTransition();
    ASSERT_EQ(menu_->Current()->controller, a);
    // The sort key carries the level in its top byte and is refreshed by the update, so each
    // change is followed by one before the key is read.
    menu_->Update();
    EXPECT_TRUE(menu_->Backdrop().IsEnabled());
    EXPECT_EQ(menu_->Backdrop().GetSortKey(), 71u << 24);
    // A level other than 0 is taken as it is, in place of the one derived from the entry's
    // priority.
    menu_->SetBackdropLevel(120);
    menu_->Update();
    EXPECT_EQ(menu_->Backdrop().GetSortKey(), 120u << 24);
    EXPECT_EQ(menu_->Backdrop().colour, 0x00000080u);
}

TEST_F(MenuStack, LoadingShowsOnThe390thCountedFrame) {
    // A loading child is counted along with its parent, so the count grows by 2 per update and
    // reaches 390 after 195 updates.
    struct Case {
        bool child;
        int frames;  // update at which the animation shows
    };
    for (const Case c : {Case{false, 390}, Case{true, 195}}) {
        SCOPED_TRACE(c.child);
        Reset();
        RecCtrl* a = Push("A", 0);
        menu_->CommitTransition();
        a->result = 0;
        RecCtrl* child = nullptr;
        if (c.child) {
            HeapScope scope(a->Heap());
            child = new RecCtrl(menu_, a->Heap(), "K");
            a->AllocChildren(1);
            a->AddChild(child);
            a->RunChild(0, 0);
            child->result = 0;
        }
        // Runs one update fewer than the limit, 389 or 194, so the animation must still be hidden
        // here and appear with the very next update.
        for (int i = 1; i < c.frames; ++i) {
            menu_->Update();
        }
        EXPECT_EQ(menu_->LoadingShown(), 0);
        EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
        menu_->Update();
        EXPECT_EQ(menu_->LoadingShown(), 1);
        auto* frame = static_cast<TaskLoadingFrame*>(gTaskManager->GetTask(20));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->RequestedKind(), 1);
        // A start hides it and the count begins again.
        a->result = 1;
        // The child has to stop loading too, otherwise it would go on adding to the count that is
        // expected to be 0.
        if (child != nullptr) {
            child->result = 2;
        }
        menu_->Update();
        EXPECT_EQ(menu_->LoadingShown(), 0);
        EXPECT_EQ(menu_->LoadingFrames(), 0);
        EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
    }
}

}  // namespace
