/*
 * Drives a menu task frame by frame with scripted controllers and screens, and checks which calls
 * it makes and in what order. A test pushes a logging controller, sets the number its update will
 * answer, runs some frames and compares the shared log with the expected calls. The answers steer
 * the task: 0 is still loading, 1 ready to start, 2 running and 3 finished, which lets a pending
 * push or pop commit. A push stays pending until such an answer or an explicit commit, so a test
 * must bring one about before it looks at the new top.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/MenuTaskFixture.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TopBar.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace {

// The log outlives the controllers that write to it, so the entries of one being terminated can
// still be read afterwards. Tests clear it before the step they measure.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A screen whose answers a test sets.
class FakeScreen : public MenuScreen {
  public:
    using MenuScreen::MenuScreen;
    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override { ++starts; }
    void Update() override {}
    void DrawContents() override {}
    void SetCursor(int32_t index) override { cursor = index; }
    int32_t GetDecidedIndex() override { return decision; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return cursor; }
    int32_t GetStatus() override { return status; }
    void ResetDecision() override {}
    void Open() override { ++opens; }
    void Close() override { ++closes; }
    void SetSortLayer(int32_t layer) override { sortLayer = layer; }
    void SetOffset(const float point[2]) override {
        offset[0] = point[0];
        offset[1] = point[1];
    }
    void GetCursorPosition(float out[2]) override {
        out[0] = 12.0f;
        out[1] = 34.0f;
    }
    int32_t GetPageRow() override { return 0; }
    int32_t GetLastCursor() override { return cursor - 1; }
    int32_t IsReady() override { return ready; }

    int32_t status = 1;
    int32_t decision = 5;
    int32_t cursor = 3;
    int32_t ready = 0;
    int32_t starts = 0;
    int32_t opens = 0;
    int32_t closes = 0;
    int32_t sortLayer = -1;
    float offset[2] = {};
};

// A controller that logs every operation the menu task calls and answers a scripted update.
class LogCtrl : public MenuCtrl {
  public:
    // Keeps the name pointer without copying the text, so the string must outlive the controller;
    // the tests pass literals.
    LogCtrl(TaskBase* owner, CHeap* heap, const char* name) : MenuCtrl(owner, heap), name_(name) {}
    void SetLayer(int32_t p) override { Log("SetLayer" + std::to_string(p)); }
    void CreateScreens() override { Log("CreateScreens"); }
    void Open() override { Log("Open"); }
    void Suspend(uint32_t f) override { Log("Suspend" + std::to_string(f)); }
    void ReleaseScreens() override { Log("ReleaseScreens"); }
    void Start() override { Log("Start"); }
    void Terminate() override { Log("Terminate"); }
    // Not logged, so an empty log means that the task called no operation on the controller,
    // however many frames have passed.
    int32_t Update() override { return result; }
    int32_t IsIdle() override { return idle; }
    void Log(const std::string& what) { Calls().push_back(std::string(name_) + "." + what); }

    // Starts at 2, so a pushed controller does not count as loading or start by itself. A test
    // sets 1 to start it and 3 to let it finish.
    int32_t result = 2;
    int32_t idle = 0;

  private:
    const char* name_;
};

class MenuProtocol : public MenuTaskFixture {
  protected:
    void SetUp() override {
        Calls().clear();
        MenuTaskFixture::SetUp();
    }
    // A controller built by the factory path on a new slot heap.
    LogCtrl* Make(const char* name, int32_t* slot) {
        *slot = menu_->OpenMenuSlot(name, 0x8000, 16);
        // The slot index goes back through the pointer, and the caller must hand the same one to
        // PushScreen so that the heap is tied to the stack entry.
        MenuSlot* s = menu_->GetMenuSlot(*slot);
        EXPECT_NE(s, nullptr);
        LogCtrl* c = MenuCtrl::Create<LogCtrl>(menu_, &s->heap, name);
        EXPECT_EQ(Calls().back(), std::string(name) + ".CreateScreens");
        EXPECT_TRUE(s->heap.Holds(c));
        EXPECT_TRUE(s->heap.Holds(c->OwnPadState()));
        return c;
    }
    // Queues a new controller without committing it; flags says what happens to the controller
    // underneath. The log is emptied on the way out, so the CreateScreens from construction does
    // not turn up in the lists a test compares.
    LogCtrl* Push(const char* name, uint32_t flags) {
        int32_t slot = -1;
        LogCtrl* c = Make(name, &slot);
        EXPECT_TRUE(menu_->PushScreen(c, 1, flags, slot));
        Calls().clear();
        return c;
    }
    // Updates the menu task directly and not through the task manager, so one pass is one menu
    // frame and other tasks stand still.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            menu_->Update();
        }
    }
};

// Music 2 is not loaded, so the ready answer 1 is held back and its frames count as loading. After
// 389 of them nothing shows, and the 390th creates the loading animation as task 20. Once the
// music wait is dropped, the next frame starts the controller and removes the animation.
TEST_F(MenuProtocol, StartsOnlyOnceSoundIsReadyAndShowsLoadingAfter390Frames) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->musicId = 2;  // not loaded: ready (1) does not start it
    a->result = 1;
    Calls().clear();
    Frames(389);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(menu_->LoadingShown(), 0);
    EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
    Frames(1);
    EXPECT_EQ(menu_->LoadingShown(), 1);
    ASSERT_NE(gTaskManager->GetTask(20), nullptr);
    EXPECT_EQ(static_cast<TaskLoadingFrame*>(gTaskManager->GetTask(20))->RequestedKind(), 1);
    a->musicId = -1;  // no music to wait for: the next ready frame starts it
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "A.SetLayer72", "A.Open"}));
    EXPECT_EQ(menu_->LoadingShown(), 0);
    EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
    // Bit 0 of state marks an entry whose controller has been started.
    EXPECT_EQ(menu_->Current()->state & 1u, 1u);
}

TEST_F(MenuProtocol, VoiceIsTheSwitchableBankTheControllerWaitsFor) {
    LogCtrl* a = Push("A", 0);
    const struct {
        int32_t voice;
        int32_t selected;  // the switchable bank afterwards
        bool ready;
    } cases[] = {
        {4, 4, false},  // selected and loading: not ready until it is bound
        {13, 4, true},  // outside 0..12: ignored, nothing to wait for
        {-1, 4, true},
    };
    // The rows build on each other. The first selects bank 4; 13 and -1 select nothing, so the
    // bank stays 4, yet the controller reports ready because it has no voice to wait for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voice);
        a->voiceId = c.voice;
        a->StartSound();
        EXPECT_EQ(sound_status().selectedBank, c.selected);
        EXPECT_EQ(a->IsSoundReady(), c.ready);
    }
    sound_reset();
}

TEST_F(MenuProtocol, LoadingCountsOnlyResultZero) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->result = 2;  // a loader that answers 2 never brings the animation up
    Frames(400);
    EXPECT_EQ(menu_->LoadingFrames(), 0);
    EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
    a->result = 0;
    Frames(389);
    EXPECT_EQ(gTaskManager->GetTask(20), nullptr);
    Frames(1);
    EXPECT_NE(gTaskManager->GetTask(20), nullptr);
    Frames(20);  // shown: the counter stays
    // By now 389 + 1 + 20 = 410 frames have answered 0, but counting ended at 390 when the
    // animation came up.
    EXPECT_EQ(menu_->LoadingFrames(), 390);
}

// With flags 0 the covered controller is suspended and keeps its screens, so the pop merely opens
// it. With flag 1 its screens are released at the push. The pop then creates them again before the
// upper controller is torn down, and the start bit is clear because the new screens have to load
// first.
TEST_F(MenuProtocol, PushAndPopReachCoveredControllerInOrder) {
    struct Case {
        uint32_t flags;
        std::vector<std::string> onPush;
        std::vector<std::string> onPop;
        uint32_t startedAfterPop;
    };
    const Case cases[] = {
        {0, {"A.Suspend0"}, {"B.ReleaseScreens", "B.Terminate", "A.Open"}, 1},
        {1,
         {"A.Suspend1", "A.ReleaseScreens"},
         {"A.CreateScreens", "B.ReleaseScreens", "B.Terminate"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each row needs an empty stack, so the task is made anew and the fixture's pointer
        // follows it.
        gTaskManager->DeleteTask(1, 0);
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        LogCtrl* a = Push("A", 0);
        menu_->CommitTransition();
        a->result = 1;
        Frames(1);  // A started
        a->result = 2;
        Calls().clear();
        LogCtrl* b = Push("B", c.flags);
        // The push is still pending; A's answer 3 says it has finished and commits the push in the
        // next frame.
        a->result = 3;
        Frames(1);
        EXPECT_EQ(Calls(), c.onPush);
        EXPECT_EQ(menu_->Top(), 1);
        // Entries are 8 apart here: A sits at 72 and B on top of it at 80.
        EXPECT_EQ(menu_->Current()->priority, 80);
        Calls().clear();
        b->result = 3;
        // The pop waits in the same way: B's answer 3, already set, lets the next frame take it
        // off the stack.
        menu_->PopScreen();
        Frames(1);
        EXPECT_EQ(Calls(), c.onPop);
        EXPECT_EQ(menu_->Top(), 0);
        EXPECT_EQ(menu_->PriorityCounter(), 72);
        EXPECT_EQ(menu_->Current()->state & 1u, c.startedAfterPop);
        // A re-created controller goes through loading and starts again.
        Calls().clear();
        // Answer 1 gives the same three calls in both rows, also where the start bit was set after
        // the pop.
        a->result = 1;
        Frames(1);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "A.SetLayer72", "A.Open"}));
    }
}

// Four pushes share one stack, so each step depends on the state left by the one before. A stays
// at the bottom with a screen that makes layer changes visible, B covers it, C comes and goes, and
// D finally replaces B.
TEST_F(MenuProtocol, EarlyCommitLayerZeroAndReplace) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocScreenHandles(1);
    const int32_t screen = menu_->AddNode<FakeScreen>(nullptr);
    a->AddScreenHandle(screen);
    auto* s = static_cast<FakeScreen*>(menu_->FindNode(screen));
    a->result = 1;
    Frames(1);
    // Flag 8: a running answer commits the push at once (the bit is cleared before the
    // commit suspends the covered controller).
    LogCtrl* b = Push("B", 8);
    a->result = 2;
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Suspend0"}));
    EXPECT_EQ(menu_->Current()->controller, b);
    b->result = 1;
    Frames(1);
    // Flag 0x10: the stack below moves to draw layer 0 and the covered guide is suspended
    // until that entry is current again.
    LogCtrl* c = Push("C", 0x10);
    b->result = 3;
    Frames(1);
    // This screen belongs to A, two entries below C, so the change reaches deeper than the
    // controller directly covered.
    EXPECT_EQ(s->drawLayer, 0);
    EXPECT_EQ(b->GuideSuspended(), 1);
    c->result = 3;
    menu_->PopScreen();
    Frames(1);
    EXPECT_EQ(s->drawLayer, 6);
    EXPECT_EQ(b->GuideSuspended(), 0);
    EXPECT_EQ(menu_->Current()->coverFlags, 0u);
    // Flag 4: the covered controller is destroyed and the new one takes its place.
    LogCtrl* d = Push("D", 4);
    b->result = 3;
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Suspend4", "B.ReleaseScreens", "B.Terminate"}));
    EXPECT_EQ(menu_->Top(), 1);
    EXPECT_EQ(menu_->Current()->controller, d);
    // D takes over B's place together with its 80, so neither the depth nor the counter moves.
    EXPECT_EQ(menu_->Current()->priority, 80);
    EXPECT_EQ(menu_->PriorityCounter(), 80);
}

// Fills the stack up to index 15 and checks that one more push is refused without disturbing the
// top. Passing -1 for the slot makes the stack's own limit the one that is met, and not the number
// of slot heaps.
TEST_F(MenuProtocol, StackHoldsSixteenEntries) {
    for (int i = 0; i < 16; ++i) {
        int32_t slot = -1;
        HeapScope scope(MemRootHeap(kHeapMode));
        LogCtrl* c = new LogCtrl(menu_, nullptr, "N");
        c->Bind(nullptr, nullptr, 0);
        ASSERT_TRUE(menu_->PushScreen(c, 1, 0, slot));
        menu_->CommitTransition();
    }
    HeapScope scope(MemRootHeap(kHeapMode));
    LogCtrl* extra = new LogCtrl(menu_, nullptr, "X");
    EXPECT_FALSE(menu_->PushScreen(extra, 1, 0, -1));
    EXPECT_EQ(menu_->Top(), 15);
    // A refused push does not take ownership, so the test still has to destroy the controller.
    MenuCtrl::Destroy(extra);
}

TEST_F(MenuProtocol, MenuSlotsAreSixteenNamedHeaps) {
    int32_t got[17];
    for (int i = 0; i < 17; ++i) {
        got[i] = menu_->OpenMenuSlot("MAINMENU_LONG_NAME", 0x1000, 16);
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(got[i], i);
    }
    EXPECT_EQ(got[16], -1);
    // The name field keeps 15 characters and the terminator, so the 18-character name is cut.
    EXPECT_STREQ(menu_->GetMenuSlot(3)->name, "MAINMENU_LONG_N");
    EXPECT_EQ(menu_->GetMenuSlot(3)->heap.GetId(), 0x10003u);
    EXPECT_EQ(menu_->GetMenuSlot(16), nullptr);
    EXPECT_EQ(menu_->GetMenuSlot(-1), nullptr);
    menu_->CloseMenuSlot(5);
    EXPECT_EQ(menu_->OpenMenuSlot("SETSAVE", 0x1000, 16), 5);
    // A controller's own wrapper: the record, or null with slot -1.
    LogCtrl probe(menu_, nullptr, "P");
    // Preset to a number that neither call below should give, so the -1 must have been written by
    // the failing call.
    int32_t slot = 7;
    EXPECT_EQ(probe.OpenMenuSlot(&slot, "X", 0x1000, 16), nullptr);
    EXPECT_EQ(slot, -1);
    menu_->CloseMenuSlot(9);
    EXPECT_EQ(probe.OpenMenuSlot(&slot, "X", 0x1000, 16), menu_->GetMenuSlot(9));
    EXPECT_EQ(slot, 9);
}

// Puts a shown screen, a hidden one and a handle without a node into one controller and compares
// the answers. The hidden screen has status 0, so when it is said to have status 1, that comes
// from the flag.
TEST_F(MenuProtocol, MissingAndHiddenScreensAnswerNeutral) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocScreenHandles(3);
    const int32_t shown = menu_->AddNode<FakeScreen>(nullptr);
    const int32_t hidden = menu_->AddNode<FakeScreen>(nullptr);
    auto* s = static_cast<FakeScreen*>(menu_->FindNode(shown));
    auto* h = static_cast<FakeScreen*>(menu_->FindNode(hidden));
    h->SetFlags(MenuScreen::kFlagHidden);
    h->status = 0;
    const int32_t missing = 999;
    ASSERT_TRUE(a->AddScreenHandle(shown));
    ASSERT_TRUE(a->AddScreenHandle(hidden));
    // The handle is accepted although no such node exists, which is how a missing screen gets into
    // the list.
    ASSERT_TRUE(a->AddScreenHandle(missing));
    EXPECT_FALSE(a->AddScreenHandle(shown));  // past the capacity of 3

    // Missing: status true, reads -1 / 0, commands nothing.
    EXPECT_EQ(a->GetScreen(missing), nullptr);
    EXPECT_TRUE(a->IsScreenStatus(missing, 4));
    EXPECT_EQ(a->GetScreenDecision(missing), -1);
    EXPECT_EQ(a->GetScreenCursor(missing), -1);
    EXPECT_EQ(a->GetScreenLastCursor(missing), -1);
    EXPECT_EQ(a->GetScreenFlags(missing), 0u);
    EXPECT_FALSE(a->TestScreenFlags(missing, 1));
    EXPECT_TRUE(a->IsScreenReady(missing));
    // Filled beforehand because the result comes back through the buffer: for a missing screen it
    // must stay as it was.
    float pos[2] = {-1.0f, -1.0f};
    a->GetScreenCursorPos(missing, pos);
    EXPECT_EQ(pos[0], -1.0f);

    // Hidden: any status, left alone by open and close, other reads as set.
    EXPECT_TRUE(a->IsScreenStatus(hidden, 1));
    EXPECT_TRUE(a->AreScreensStatus(1));
    // With the shown screen at 0 the group fails, so the hidden and missing ones do not make it
    // true by themselves.
    s->status = 0;
    EXPECT_FALSE(a->AreScreensStatus(1));
    s->status = 1;
    a->OpenScreens();
    a->CloseScreens();
    EXPECT_EQ(s->opens, 1);
    EXPECT_EQ(s->closes, 1);
    EXPECT_EQ(h->opens, 0);
    EXPECT_EQ(h->closes, 0);
    EXPECT_EQ(a->GetScreenDecision(hidden), 5);
    EXPECT_EQ(a->GetScreenLastCursor(hidden), 2);
    EXPECT_FALSE(a->IsScreenReady(hidden));
    a->StartScreens();
    // Starting and layer changes reach the hidden screen too, in contrast to open and close.
    EXPECT_EQ(s->starts, 1);
    EXPECT_EQ(h->starts, 1);
    a->SetScreensDrawLayer(0);
    EXPECT_EQ(h->drawLayer, 0);
    a->SetScreensLayer(80);
    EXPECT_EQ(h->sortLayer, 80);
    a->GetScreenCursorPos(shown, pos);
    EXPECT_EQ(pos[1], 34.0f);

    // Releasing the handles destroys the screens that exist.
    a->ReleaseScreenHandles();
    EXPECT_EQ(menu_->FindNode(shown), nullptr);
    EXPECT_EQ(menu_->FindNode(hidden), nullptr);
    EXPECT_EQ(a->ScreenHandleCount(), 0);
    // With no handles left no screen can disagree, so the group answers true.
    EXPECT_TRUE(a->AreScreensStatus(1));
}

// RunChild makes a child active, and from then on the menu task updates it ahead of its parent.
// The answers mean the same as for a stack entry: 1 starts the child and 3 ends it, which clears
// the active child.
TEST_F(MenuProtocol, ChildrenRunOnlyWhenIdleAndUpdateBeforeParent) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocChildren(1);
    LogCtrl* child;
    {
        HeapScope scope(a->Heap());
        child = new LogCtrl(menu_, a->Heap(), "C");
    }
    // Given the parent's pad state, the child makes none of its own, so OwnPadState is null below.
    child->Bind(a, a->GetPadState(), 1);
    ASSERT_TRUE(a->AddChild(child));
    EXPECT_EQ(child->Parent(), a);
    EXPECT_EQ(child->GetPadState(), a->GetPadState());
    EXPECT_EQ(child->OwnPadState(), nullptr);
    {
        HeapScope scope(a->Heap());
        LogCtrl extra(menu_, a->Heap(), "E");
        EXPECT_FALSE(a->AddChild(&extra));  // past the capacity of 1
    }
    Calls().clear();
    a->RunChild(0, 0);  // not idle: active, nothing called
    EXPECT_EQ(a->GetActiveChild(), child);
    EXPECT_TRUE(Calls().empty());
    child->idle = 1;
    // The child is idle now, so running it releases its screens and creates them afresh.
    a->RunChild(0, 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C.ReleaseScreens", "C.CreateScreens"}));
    Calls().clear();
    child->result = 1;
    // Both become ready in the same frame, which brings out the order: the child's three calls
    // come first, and it gets layer 80 against the parent's 72.
    a->result = 1;
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C.Start", "C.SetLayer80", "C.Open", "A.Start",
                                                 "A.SetLayer72", "A.Open"}));
    child->result = 3;
    a->result = 2;
    Frames(1);
    EXPECT_EQ(a->GetActiveChild(), nullptr);
}

TEST_F(MenuProtocol, EmptyStackDeletesTheTask) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocScreenHandles(1);
    const int32_t screen = menu_->AddNode<FakeScreen>(nullptr);
    a->AddScreenHandle(screen);
    a->PopAndCloseScreens();
    EXPECT_EQ(static_cast<FakeScreen*>(menu_->FindNode(screen))->closes, 1);
    EXPECT_FALSE(a->IsTopBarStatus4());  // no top bar: status 7
    a->result = 3;
    // The controller lives in a slot heap that is closed in this frame, so the pointer must not be
    // used from here on.
    Frames(1);
    EXPECT_EQ(menu_->FindNode(screen), nullptr);  // released with its controller
    EXPECT_EQ(menu_->Top(), -1);
    EXPECT_EQ(menu_->Current(), nullptr);
    for (int i = 0; i < TaskMenu::kSlots; ++i) {
        EXPECT_EQ(menu_->GetMenuSlot(i)->inUse, 0);
    }
    gTaskManager->Update();  // the task asks for its own deletion
    gTaskManager->Update();
    EXPECT_EQ(gTaskManager->GetTask(1), nullptr);
}

TEST_F(MenuProtocol, GuideDrivesTheMessageWindowOnlyOnChange) {
    // Static so that the observer, a lambda without captures, can reach it; therefore it is
    // emptied by hand.
    static std::vector<int32_t> sounds;
    sounds.clear();
    // Bank and effect are packed into one number: bank 0 with effect 8 is recorded as 8.
    MenuSoundSetObserver(
        [](int32_t bank, int32_t effect) { sounds.push_back(bank * 100 + effect); });
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    const MessageWindow::Message notice{nullptr, 40};
    a->ShowTimedMessage(&notice, 0, 1);  // no window yet: nothing, no sound
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(a->IsMessageWindowStyle1());

    a->AllocScreenHandles(2);
    const int32_t id = a->CreateMessageWindow(nullptr);
    ASSERT_GE(id, 0);
    EXPECT_EQ(a->ScreenHandleCount(), 1);
    MessageWindow* w = a->GetMessageWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->heap, a->Heap());

    const MessageWindow::Message m{nullptr, 100};
    a->SetGuide(3, &m, 2);  // guide 3 opens style 2 and sends page 2 as the only page
    EXPECT_EQ(w->GetStyle(), 2);
    EXPECT_EQ(w->GetStyleState(2), MessageWindow::kOpening);
    EXPECT_EQ(w->GetMessage().messageId, 100);
    EXPECT_EQ(w->GetPage(), 2);
    // Page 2 is also the last page, so the count is 2 + 1 = 3.
    EXPECT_EQ(w->GetPageCount(), 3);
    // Moves the page without going through the guide. If the repeated SetGuide sent its page
    // again, this 5 would turn back into 2.
    a->SetMessagePage(5);
    a->SetGuide(3, &m, 2);  // unchanged: nothing sent
    EXPECT_EQ(w->GetPage(), 5);
    a->SetGuide(3, &m, 4);  // a new page is sent again
    EXPECT_EQ(w->GetPage(), 4);
    a->SetGuide(0, &m, 4);
    EXPECT_EQ(w->GetStyleState(2), MessageWindow::kClosing);
    EXPECT_EQ(a->GuideIndex(), 0);

    a->ShowTimedMessage(&notice, 0, 1);
    EXPECT_TRUE(a->IsMessageWindowStyle1());
    EXPECT_EQ(w->GetMessage().messageId, 40);
    // Two calls but one sound, since the first call found no window.
    EXPECT_EQ(sounds, (std::vector<int32_t>{8}));
    MenuSoundSetObserver(nullptr);

    a->ReleaseScreenHandles();
    EXPECT_EQ(menu_->FindNode(id), nullptr);
    EXPECT_EQ(a->GetMessageWindow(), nullptr);
}

TEST_F(MenuProtocol, HelpWindowEntriesAndMessageTexts) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->SetHelp(3, -1);  // no window yet: nothing
    a->SetMessageText(u"ignored");
    a->AllocScreenHandles(2);
    const int32_t help = a->CreateHelpWindow(nullptr);
    ASSERT_GE(help, 0);
    const int32_t window = a->CreateMessageWindow(nullptr);
    ASSERT_GE(window, 0);
    EXPECT_EQ(a->ScreenHandleCount(), 2);
    HelpScreen* h = a->GetHelpWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->heap, a->Heap());
    a->SetHelp(3, -1);
    // The arguments are entry numbers, not hint numbers: entry 3 shows hint 11 in the first place,
    // and entry 5 shows hint 14 in the second. An entry of -1 leaves the second place at -1.
    EXPECT_EQ(h->GetShownHint(0), 11);
    EXPECT_EQ(h->GetShownHint(1), -1);
    a->SetHelp(0, 5);
    EXPECT_EQ(h->GetShownHint(0), 0);
    EXPECT_EQ(h->GetShownHint(1), 14);
    // Styles 0 and 1 show the help window, the talk styles hide it.
    a->OpenMessageWindow(2);
    EXPECT_EQ(h->TestFlags(MenuScreen::kFlagHidden), 1);
    a->OpenMessageWindow(0);
    EXPECT_EQ(h->TestFlags(MenuScreen::kFlagHidden), 0);
    // A text of the caller's is the window's one page.
    a->SetMessageText(u"Training starts");
    MessageWindow* w = a->GetMessageWindow();
    ASSERT_NE(w, nullptr);
    // The window reads its text through a table, so the caller's string has to arrive as entry 0
    // of one.
    ASSERT_NE(w->GetMessage().table, nullptr);
    EXPECT_EQ(std::u16string(MessageTableGetTextOrBlank(*w->GetMessage().table, 0)),
              u"Training starts");
    EXPECT_EQ(w->GetPageCount(), 1);
    a->ReleaseScreenHandles();
    EXPECT_EQ(a->GetHelpWindow(), nullptr);
}

// The layer ends up in the sort key from bit 24 upwards, so 73 reads back as key >> 24, and 200
// still fits into eight bits. Layer 0 switches the quad off and clears the key. A frame runs after
// each setting, before the quad is read.
TEST_F(MenuProtocol, BackdropLayerPutsTheDarkQuadInTheSortKeyAndZeroRemovesIt) {
    Push("A", 0);
    menu_->CommitTransition();
    Frames(1);
    EXPECT_FALSE(menu_->Backdrop().IsEnabled());
    menu_->SetBackdropLayer(73);
    Frames(1);
    EXPECT_TRUE(menu_->Backdrop().IsEnabled());
    EXPECT_EQ(menu_->Backdrop().GetSortKey() >> 24, 73u);
    EXPECT_EQ(menu_->Backdrop().GetLayer(), 13);
    menu_->SetBackdropLayer(200);
    Frames(1);
    EXPECT_EQ(menu_->Backdrop().GetSortKey() >> 24, 200u);
    menu_->SetBackdropLayer(0);
    Frames(1);
    EXPECT_FALSE(menu_->Backdrop().IsEnabled());
    EXPECT_EQ(menu_->Backdrop().GetSortKey(), 0u);
}

// Takes a card through its life as a child: created, run until shown, given a player, asked to
// close, and detached when it ends. Frames updates the menu task, not the screen, so the test
// ticks the screen itself before each frame.
TEST_F(MenuProtocol, PlayerCardChildOpensShowsAndClosesItsCard) {
    // The card pack as the registry hands it over, loaded.
    static FileBase* pack = nullptr;
    const stdfix::Bytes bytes = stdfix::playerCardPack();
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        void* data = MemAllocAligned(bytes.size(), 16);
        std::memcpy(data, bytes.data(), bytes.size());
        gFileManager = new FileManager;
        pack = new QlvPack;
        pack->InitByPath("data/menu/player_detail.arch", MemRootHeap(kHeapInstance), 0);
        gFileManager->AddFile(nullptr, pack);
        pack->SetData(data, static_cast<int32_t>(bytes.size()));
    }
    ScreenResourceHooks hooks;
    // Reaches the static pack without a capture and answers for id 230; any other id gets null.
    hooks.acquirePack = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
        return id == 230 ? pack : nullptr;
    };
    hooks.release = [](TaskBase*, FileBase*) {};
    ScreenResourcesSetHooks(hooks);

    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocChildren(1);
    MenuCtrl_PlayerCard* card = a->CreatePlayerCard(1, 2, 3);
    ASSERT_NE(card, nullptr);
    // The first two arguments are stored in swapped order: (1, 2, 3) becomes 2, 1, 3, followed by
    // zeros.
    EXPECT_EQ(std::vector<int32_t>(card->Params(), card->Params() + 6),
              (std::vector<int32_t>{2, 1, 3, 0, 0, 0}));
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(card->Parent(), a);
    EXPECT_EQ(card->GetPadState(), a->GetPadState());
    EXPECT_EQ(card->ChildFlag(), 1);
    ASSERT_NE(card->GetCard(), nullptr);
    EXPECT_EQ(card->IsIdle(), 1);
    EXPECT_EQ(a->CreatePlayerCard(0, 0, 0), nullptr);  // no room for a second child

    a->RunChild(0, 0);
    PlayerCard* screen = card->GetCard();
    // The bound keeps a card that never opens from hanging the test; the assertion after the loop
    // then reports it.
    for (int n = 0; n < 4 && card->GetStep() != MenuCtrl_PlayerCard::kShown; ++n) {
        screen->Tick();
        Frames(1);
    }
    ASSERT_EQ(card->GetStep(), MenuCtrl_PlayerCard::kShown);
    EXPECT_TRUE(card->CanFollowCursor());
    SquadMember m;
    std::memset(&m, 0, sizeof m);
    m.player_id = 42;
    m.shirt_number = 23;
    card->SetPlayer(m, nullptr, 5, 0);
    screen->Tick();
    EXPECT_EQ(screen->GetDisplay().playerId, 42);
    EXPECT_EQ(screen->GetOnesAnimation(), 175);
    card->RequestClose();
    Frames(1);
    EXPECT_FALSE(card->CanFollowCursor());
    for (int n = 0; n < 30 && a->GetActiveChild() != nullptr; ++n) {
        screen->Tick();
        Frames(1);
    }
    EXPECT_EQ(a->GetActiveChild(), nullptr);  // it ended: detached by the menu task
    EXPECT_EQ(card->IsIdle(), 1);
    // Being detached ends the run but not the card, which still holds its screen. That goes first,
    // before the hooks and the file manager that supplied its pack.
    card->ReleaseScreens();
    EXPECT_EQ(card->GetCard(), nullptr);
    ScreenResourcesSetHooks({});
    HeapScope scope(MemRootHeap(kHeapInstance));
    gFileManager->ReleaseAll();
    delete gFileManager;
    gFileManager = nullptr;
}

// With a card maker registered the card is the maker's, set up and bound like the least one;
// an empty maker brings the least card back.
TEST_F(MenuProtocol, PlayerCardComesFromTheRegisteredMaker) {
    // Its own type shows whose card came back, and the counter shows that Setup ran once. The base
    // Setup is still called so that the parameters get stored.
    struct MadeCard : MenuCtrl_PlayerCard {
        using MenuCtrl_PlayerCard::MenuCtrl_PlayerCard;
        void Setup(const int32_t params[6]) override {
            setups++;
            MenuCtrl_PlayerCard::Setup(params);
        }
        int32_t setups = 0;
    };
    static int32_t made = 0;
    PlayerCardMaker maker;
    maker.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl_PlayerCard* {
        ++made;
        return new MadeCard(owner, heap);
    };
    MenuCtrlSetPlayerCardMaker(maker);
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    a->AllocChildren(2);
    MenuCtrl_PlayerCard* card = a->CreatePlayerCard(0, 1, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(made, 1);
    auto* own = dynamic_cast<MadeCard*>(card);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->setups, 1);
    EXPECT_EQ(std::vector<int32_t>(card->Params(), card->Params() + 3),
              (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(card->Parent(), a);
    EXPECT_EQ(a->ChildCount(), 1);
    MenuCtrlSetPlayerCardMaker({});
    MenuCtrl_PlayerCard* least = a->CreatePlayerCard(0, 0, 0);
    ASSERT_NE(least, nullptr);
    EXPECT_EQ(dynamic_cast<MadeCard*>(least), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(MenuProtocol, TopBarFundsThroughTheResidentBar) {
    LogCtrl* a = Push("A", 0);
    menu_->CommitTransition();
    sim_state().own.funds = 123;
    a->ShowFundsOnTopBar(0, 0);  // no top bar: nothing
    EXPECT_FALSE(a->IsTopBarStatus4());
    static TopBar* bar = nullptr;
    bar = static_cast<TopBar*>(menu_->FindNode(menu_->AddNode<TopBar>(nullptr)));
    // Starts from the hooks in force and replaces one, so the others stay as they were.
    MenuCtrlTaskHooks hooks = MenuCtrlGetTaskHooks();
    hooks.residentTopBar = []() { return bar; };
    MenuCtrlSetTaskHooks(hooks);
    a->ShowFundsOnTopBar(0, 0);
    EXPECT_EQ(bar->GetShownFunds(), 123);
    a->AddToTopBarFunds(7, 0, 0);
    EXPECT_EQ(bar->GetShownFunds(), 130);
    sim_state().own.funds = 99999990;
    a->ShowFundsOnTopBar(0, 0);
    // 99999990 + 100 would be 100000090, so the bar stops at 99999999.
    a->AddToTopBarFunds(100, 0, 0);  // the bar's figure plus the amount, capped
    EXPECT_EQ(bar->GetShownFunds(), 99999999);
    // The hook and the funds outlast the fixture, so both are put back for later tests.
    hooks.residentTopBar = nullptr;
    MenuCtrlSetTaskHooks(hooks);
    sim_state().own.funds = 0;
}

}  // namespace
